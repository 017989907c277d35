// SPDX-FileCopyrightText: 2026 Korvane developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The engine's script keeps only the languages asked for: node --test engine_locales_test.mjs,
// with ENGINE_SCRIPT (the engine's script from npm) and SHIPPED_SCRIPT (the one built beside the
// control) in the environment.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import test from "node:test";
import vm from "node:vm";

import { keepLocales } from "../tools/engine_locales.mjs";

// The texts as the engine's script holds them, in a script that uses them.
function script(literal) {
  return `var before=1;const Ee=${literal},Pe=Object.keys(Ee);var after="}{";`;
}

const cases = [
  {
    name: "keeps the languages asked for, in their order, byte for byte",
    literal: `{"ar-SA":{"a.ftl":"x = y\\n"},"en-US":{"a.ftl":"x = y\\n"},"fr-FR":{"a.ftl":"x = \\u00e9\\n"},"zh-TW":{"a.ftl":"x"}}`,
    keep: ["fr-FR", "en-US"],
    expect: { "en-US": { "a.ftl": "x = y\n" }, "fr-FR": { "a.ftl": "x = \u00e9\n" } },
  },
  {
    name: "braces, quotes and escapes inside the texts do not end an entry",
    literal: `{"de-DE":{"a.ftl":"x = { $n }\\n\\"}\\"","b.ftl":'y = "{"\\' }'},"en-US":{"a.ftl":"z = }{ \\\\"},"fr-FR":{"a.ftl":\`w = } \${1}\`}}`,
    keep: ["fr-FR", "en-US"],
    expect: { "en-US": { "a.ftl": "z = }{ \\" }, "fr-FR": { "a.ftl": "w = } 1" } },
  },
  {
    name: "a language with no texts stays a language",
    literal: `{"en-US":{"a.ftl":"x"},"fr-FR":{},"it-IT":{}}`,
    keep: ["fr-FR", "en-US"],
    expect: { "en-US": { "a.ftl": "x" }, "fr-FR": {} },
  },
];

for (const c of cases) {
  test(c.name, () => {
    const source = script(c.literal);
    const result = keepLocales(source, c.keep);
    assert.ok(result, "the texts were not found");
    const context = {};
    vm.runInNewContext(result.text + ";globalThis.texts=Ee;globalThis.keys=Pe;", context);
    assert.deepEqual(JSON.parse(JSON.stringify(context.texts)), c.expect);
    assert.deepEqual([...context.keys], Object.keys(c.expect));
    // Nothing outside the literal changes.
    assert.ok(result.text.startsWith("var before=1;const Ee={"));
    assert.ok(result.text.endsWith(`},Pe=Object.keys(Ee);var after="}{";`));
  });
}

test("a script without such texts is left alone", () => {
  for (const source of [
    `const a={"x":1};`,
    // Languages, but no fallback language: not the engine's table.
    script(`{"de-DE":{"a.ftl":"x"},"fr-FR":{"a.ftl":"y"}}`),
    // An entry that never closes.
    `const Ee={"en-US":{"a.ftl":"x"},"fr-FR":{"a.ftl":"y}}`,
    // Something other than a language's texts among them.
    `const Ee={"en-US":{"a.ftl":"x"},other:1};`,
  ])
    assert.equal(keepLocales(source, ["fr-FR", "en-US"]), null, source);
});

test("the shipped engine speaks French and English and is otherwise the engine from npm", () => {
  const original = readFileSync(process.env.ENGINE_SCRIPT, "utf8");
  const shipped = readFileSync(process.env.SHIPPED_SCRIPT, "utf8");
  const result = keepLocales(original, ["fr-FR", "en-US"]);
  assert.ok(result, "the engine's texts are no longer found in its script: see engine_locales.mjs");
  assert.deepEqual(result.kept.sort(), ["en-US", "fr-FR"]);
  assert.ok(result.dropped > 30, `only ${result.dropped} languages dropped`);
  assert.equal(shipped, result.text);
  assert.ok(shipped.length < original.length / 2);
  // French texts the engine shows, still there.
  assert.match(shipped, /"fr-FR":\{"context_menu\.ftl":"context-menu-download-swf = /);
});
