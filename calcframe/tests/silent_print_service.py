#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Korvane developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

"""A print service that stops answering, for the print tests.

silent_print_service.py silent SOCKET
    accepts connections on SOCKET and reads them, never answering.
silent_print_service.py stall SOCKET SCHEDULER
    passes each connection on to the scheduler's socket SCHEDULER, until a client starts sending
    a document: that connection is then neither read nor answered any more, and "stalled" is
    written on a line of standard output.
"""
import asyncio
import sys

MARK = b"last-document"  # only a Send-Document request carries it


async def pump(reader, writer, stalled, watch):
    seen = b""
    try:
        while data := await reader.read(65536):
            if watch and MARK in seen[-len(MARK):] + data:
                stalled.set()
                print("stalled", flush=True)
            if stalled.is_set():
                await asyncio.Event().wait()
            seen = data
            writer.write(data)
            await writer.drain()
    except (ConnectionError, asyncio.CancelledError):
        pass
    finally:
        writer.close()


async def silent(reader, writer):
    while await reader.read(65536):
        pass
    writer.close()


async def stall(scheduler, reader, writer):
    try:
        up_reader, up_writer = await asyncio.open_unix_connection(scheduler)
    except OSError:
        writer.close()
        return
    stalled = asyncio.Event()
    await asyncio.gather(pump(reader, up_writer, stalled, True), pump(up_reader, writer, stalled, False))


async def main():
    mode, socket = sys.argv[1], sys.argv[2]
    if mode == "silent":
        server = await asyncio.start_unix_server(silent, socket)
    else:
        scheduler = sys.argv[3]
        server = await asyncio.start_unix_server(lambda r, w: stall(scheduler, r, w), socket)
    async with server:
        await server.serve_forever()


asyncio.run(main())
