# A slixmpp client for the chat benchmark. It prints READY once online.
#   burst_peer.py JID PASSWORD PORT CAFILE
#       driven on stdin: "burst TO N" sends N chat messages to TO as fast as
#       it can, then prints SENT <monotonic seconds at the first>
#       "burst TO N events" asks, in each message, for the message events
#       (XEP-0022) and says the chat is active (XEP-0085), as our engine does
#   burst_peer.py JID PASSWORD PORT CAFILE expect N [receipts]
#       counts N chat messages, prints RECEIVED <seconds from the first to
#       the last> <monotonic seconds at the last> <seconds from the start of
#       its connection, TLS set-up included, to the first> and ends; with "receipts"
#       it answers each message that asks for it with the delivered event,
#       as our engine does
import os
import ssl
import sys
import time
import xml.etree.ElementTree as ET

import slixmpp

jid, password, port, cafile = sys.argv[1:5]
expected = int(sys.argv[6]) if len(sys.argv) > 6 and sys.argv[5] == 'expect' else 0
receipts = len(sys.argv) > 7 and sys.argv[7] == 'receipts'
EVENT = '{jabber:x:event}'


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
        if receipts:
            self.answer(msg)
        if self.count == 0:
            self.first = now
        self.count += 1
        if self.count == expected:
            self.say("RECEIVED %.6f %.6f %.6f" % (now - self.first, now, self.first - connecting))
            self.disconnect()

    def answer(self, msg):
        event = msg.xml.find(EVENT + 'x')
        if event is None or event.find(EVENT + 'delivered') is None:
            return
        reply = self.make_message(mto=msg['from'])
        reply['id'] = self.new_id()
        notice = ET.SubElement(reply.xml, EVENT + 'x')
        ET.SubElement(notice, EVENT + 'delivered')
        ET.SubElement(notice, EVENT + 'id').text = msg['id']
        reply.send()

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
                events = words[3:4] == ['events']
                start = time.monotonic()
                for i in range(int(words[2])):
                    msg = self.make_message(mto=words[1], mbody="messaggio di prova %d è €" % i, mtype='chat')
                    if events:
                        msg['id'] = self.new_id()
                        request = ET.SubElement(msg.xml, EVENT + 'x')
                        for name in ('offline', 'delivered', 'displayed', 'composing'):
                            ET.SubElement(request, EVENT + name)
                        ET.SubElement(msg.xml, '{http://jabber.org/protocol/chatstates}active')
                    msg.send()
                self.say("SENT %.6f" % start)


connecting = time.monotonic()
peer = Peer()
peer.connect(('127.0.0.1', int(port)))
peer.loop.run_forever()
