# A slixmpp client for the chat benchmark. It prints READY once online.
#   burst_peer.py JID PASSWORD PORT CAFILE
#       driven on stdin: "burst TO N" sends N chat messages to TO as fast as
#       it can, then prints SENT <monotonic seconds at the first>
#   burst_peer.py JID PASSWORD PORT CAFILE expect N
#       counts N chat messages, prints RECEIVED <seconds from the first to
#       the last> <monotonic seconds at the last> and ends
import os
import ssl
import sys
import time

import slixmpp

jid, password, port, cafile = sys.argv[1:5]
expected = int(sys.argv[6]) if len(sys.argv) > 6 and sys.argv[5] == 'expect' else 0


class Peer(slixmpp.ClientXMPP):
    def __init__(self):
        super().__init__(jid, password)
        self.ssl_context = ssl.create_default_context(cafile=cafile)
        self.add_event_handler("session_start", self.start)
        self.add_event_handler("message", self.on_message)
        self.add_event_handler("disconnected", lambda _e: self.loop.stop())
        self.pending = b''
        self.count = 0
        self.first = 0.0

    def say(self, line):
        print(line, flush=True)

    async def start(self, _event):
        if expected:
            # Messages kept for it come with the presence, maybe all before the roster.
            self.say("READY")
            self.send_presence()
            return
        self.send_presence()
        await self.get_roster()
        self.loop.add_reader(sys.stdin.fileno(), self.on_command)
        self.say("READY")

    def on_message(self, msg):
        if not expected or msg['type'] not in ('chat', 'normal') or not msg['body'] or self.count >= expected:
            return
        now = time.monotonic()
        if self.count == 0:
            self.first = now
        self.count += 1
        if self.count == expected:
            self.say("RECEIVED %.6f %.6f" % (now - self.first, now))
            self.disconnect()

    def on_command(self):
        chunk = os.read(sys.stdin.fileno(), 65536)
        if not chunk:
            self.loop.remove_reader(sys.stdin.fileno())
            self.disconnect()
            return
        self.pending += chunk
        while b'\n' in self.pending:
            line, self.pending = self.pending.split(b'\n', 1)
            words = line.decode('utf-8').split()
            if words[:1] == ['burst']:
                start = time.monotonic()
                for i in range(int(words[2])):
                    self.send_message(mto=words[1], mbody="messaggio di prova %d è €" % i, mtype='chat')
                self.say("SENT %.6f" % start)


peer = Peer()
peer.connect(('127.0.0.1', int(port)))
peer.loop.run_forever()
