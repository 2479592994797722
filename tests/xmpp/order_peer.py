# An independent client that checks the order of what a peer sends it.
# Usage: order_peer.py JID PASSWORD PORT CAFILE COUNT [REPLY_BYTES [FLOOD_JID]]
# Prints READY once online and GOT <n> for each message taken. Each chat
# message's body must start with its index ("0:", "1:", ...); the first one
# out of place prints OUT_OF_ORDER <expected> <body start>. After COUNT in
# order it prints RECEIVED COUNT <sum of the body lengths> and ends. With
# REPLY_BYTES every message is answered with a message of that many
# characters, so the sender always has input waiting while it writes.
# With FLOOD_JID, messages of REPLY_BYTES characters go to that JID without
# pause from READY on, so it has input in flight whenever it closes.
import asyncio
import ssl
import sys

import slixmpp

jid, password, port, cafile, count = sys.argv[1:6]
count = int(count)
reply_bytes = int(sys.argv[6]) if len(sys.argv) > 6 else 0
flood_jid = sys.argv[7] if len(sys.argv) > 7 else None


class Peer(slixmpp.ClientXMPP):
    def __init__(self):
        super().__init__(jid, password)
        self.ssl_context = ssl.create_default_context(cafile=cafile)
        self.add_event_handler("session_start", self.start)
        self.add_event_handler("message", self.on_message)
        self.add_event_handler("disconnected", lambda _e: self.loop.stop())
        self.next = 0
        self.length = 0

    def say(self, line):
        print(line, flush=True)

    async def start(self, _event):
        self.send_presence()
        await self.get_roster()
        self.say("READY")
        if flood_jid:
            asyncio.ensure_future(self.flood())

    async def flood(self):
        while self.next < count:
            self.send_message(mto=flood_jid, mbody="f" * reply_bytes, mtype='chat')
            await asyncio.sleep(0.002)

    def on_message(self, msg):
        body = msg['body']
        if msg['type'] not in ('chat', 'normal') or not body or self.next >= count:
            return
        if not body.startswith("%d:" % self.next):
            self.say("OUT_OF_ORDER %d %s" % (self.next, body[:12]))
            self.next = count
            self.disconnect()
            return
        self.next += 1
        self.length += len(body)
        # A failing test shows how far the burst came.
        self.say("GOT %d" % self.next)
        if reply_bytes:
            self.send_message(mto=msg['from'].bare, mbody="r" * reply_bytes, mtype='chat')
        if self.next == count:
            self.say("RECEIVED %d %d" % (count, self.length))
            self.disconnect()


peer = Peer()
peer.connect(('127.0.0.1', int(port)))
peer.loop.run_forever()
