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
    written on a line of standard output. What came before the document is passed on whole.
silent_print_service.py hush SOCKET SCHEDULER
    the same, but once a document starts no connection is read or answered any more, those made
    afterwards included: the whole service has stopped, and nothing sent to it then reaches the
    scheduler.
"""
import asyncio
import sys

MARK = b"%PDF"  # how the document starts; no request's attributes hold it


async def pump(reader, writer, stalled, watch):
    seen = b""
    try:
        while data := await reader.read(65536):
            if watch and (at := (seen[-len(MARK):] + data).find(MARK)) >= 0:
                # The request's attributes go on whole: the scheduler waits for nothing but the
                # document, and goes on answering other connections.
                writer.write(data[:max(at - len(seen[-len(MARK):]), 0)])
                await writer.drain()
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


async def stall(scheduler, everything, hush, reader, writer):
    if everything.is_set():
        await silent(reader, writer)
        return
    try:
        up_reader, up_writer = await asyncio.open_unix_connection(scheduler)
    except OSError:
        writer.close()
        return
    stalled = everything if hush else asyncio.Event()
    await asyncio.gather(pump(reader, up_writer, stalled, True), pump(up_reader, writer, stalled, False))


async def main():
    mode, socket = sys.argv[1], sys.argv[2]
    if mode == "silent":
        server = await asyncio.start_unix_server(silent, socket)
    else:
        # Set once a document stalls in hush mode: every connection has stopped.
        scheduler, everything, hush = sys.argv[3], asyncio.Event(), mode == "hush"
        server = await asyncio.start_unix_server(lambda r, w: stall(scheduler, everything, hush, r, w), socket)
    async with server:
        await server.serve_forever()


asyncio.run(main())
