// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// Copies the Flash engine's script keeping only the languages of its own texts (context menu,
// error panels) that the launcher can show: node engine_locales.mjs IN OUT LOCALE...
//
// The engine carries its texts for 37 languages as one object literal,
//   const X={"ar-SA":{"context_menu.ftl":"...",...},...,"zh-TW":{...}},
// and parses every one of them when its script loads: 350 kB of the 465 kB script, parsed and
// kept on every start of a French menu. Only the entries of the languages named are kept, byte
// for byte; the engine picks among those left as before (the user's languages, then "en-US",
// which is always kept). When the object is not found as expected (another version of the
// engine), the script is copied unchanged and a warning says so.

import { readFileSync, writeFileSync } from "node:fs";

// The literal's entries between its braces, as [key, start, end] offsets into text; null when
// the text there is not an object of quoted keys and braced values.
function entries(text, open) {
  const found = [];
  let i = open + 1;
  for (;;) {
    const key = /^"([A-Za-z]{2,3}(?:-[A-Za-z0-9]{2,4})*)":\{/.exec(text.slice(i, i + 40));
    if (!key)
      return null;
    const start = i;
    i += key[0].length;
    // To the brace that closes this entry, across strings (with their escapes) of any quote.
    let depth = 1;
    let quote = null;
    for (; i < text.length && depth > 0; i++) {
      const c = text[i];
      if (quote) {
        if (c === "\\")
          i++;
        else if (c === quote)
          quote = null;
      } else if (c === '"' || c === "'" || c === "`") {
        quote = c;
      } else if (c === "{") {
        depth++;
      } else if (c === "}") {
        depth--;
      }
    }
    if (depth !== 0)
      return null;
    found.push([key[1], start, i]);
    if (text[i] === "}")
      return { found, close: i };
    if (text[i] !== ",")
      return null;
    i++;
  }
}

export function keepLocales(text, keep) {
  const head = /(?:const|let|var) [A-Za-z_$][\w$]*=\{(?="[a-z]{2,3}-[A-Z]{2}":\{"[\w-]+\.ftl":)/g;
  let match;
  while ((match = head.exec(text))) {
    const open = match.index + match[0].length - 1;
    const literal = entries(text, open);
    if (!literal || !literal.found.some(([key]) => key === "en-US"))
      continue;
    const kept = literal.found.filter(([key]) => keep.includes(key));
    const body = kept.map(([, start, end]) => text.slice(start, end)).join(",");
    return {
      text: text.slice(0, open + 1) + body + text.slice(literal.close),
      kept: kept.map(([key]) => key),
      dropped: literal.found.length - kept.length,
    };
  }
  return null;
}

if (process.argv.length >= 4) {
  const [input, output, ...keep] = process.argv.slice(2);
  if (!keep.includes("en-US"))
    keep.push("en-US");
  const text = readFileSync(input, "utf8");
  const result = keepLocales(text, keep);
  if (result) {
    writeFileSync(output, result.text);
  } else {
    console.warn(`engine_locales: the engine's texts were not found in ${input}; copied unchanged`);
    writeFileSync(output, text);
  }
}
