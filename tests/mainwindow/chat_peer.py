# An independent chat client for the window's chat tests, driven line by line
# on stdin:  send JID TEXT | composing JID | paused JID | displayed JID |
# stream JID MS PREFIX | stop JID | quit
# (displayed: the seen notices of the last message from JID, the message
# event displayed and the chat state active; stream: PREFIX-0001, PREFIX-0002
# ... every MS milliseconds until stop)
# and writing one line per event on stdout: READY, BODY <from> <text>,
# STANZA <the message stanza as XML on one line>, PRESENCE <from> <show> <status>,
# SENT <text> for each streamed message, STOPPED <count> at its end.
# Usage: chat_peer.py JID PASSWORD PORT CAFILE
import asyncio
import os
import ssl
import sys
import uuid
from xml.etree import ElementTree as ET

import slixmpp
from slixmpp.xmlstream.handler import Callback
from slixmpp.xmlstream.matcher import MatchXPath

jid, password, port, cafile = sys.argv[1:5]


class Peer(slixmpp.ClientXMPP):
    def __init__(self):
        super().__init__(jid, password)
        self.ssl_context = ssl.create_default_context(cafile=cafile)
        self.register_plugin('xep_0030')
        self.register_plugin('xep_0085')
        self.add_event_handler("session_start", self.start)
        self.add_event_handler("message", self.on_message)
        self.add_event_handler("changed_status", self.on_presence)
        # The "message" event comes only with a body: chat states and message events come here.
        self.register_handler(Callback('Any message', MatchXPath('{jabber:client}message'), self.on_stanza))
        self.add_event_handler("disconnected", lambda _e: self.loop.stop())
        self.pending = b''
        self.last_id = {}

    def say(self, line):
        print(line.replace('\n', ' '), flush=True)

    async def start(self, _event):
        self.send_presence()
        await self.get_roster()
        self.loop.add_reader(sys.stdin.fileno(), self.on_command)
        self.say("READY")

    def on_stanza(self, msg):
        self.say("STANZA " + str(msg))

    def on_presence(self, presence):
        self.say("PRESENCE %s %s %s" % (presence['from'].bare, presence['show'] or presence['type'],
                                        presence['status']))

    def on_message(self, msg):
        self.last_id[msg['from'].bare] = msg['id']
        self.say("BODY %s %s" % (msg['from'].bare, msg['body']))

    def on_command(self):
        # Every whole line read so far: one readable event may bring several.
        chunk = os.read(sys.stdin.fileno(), 65536)
        if not chunk:
            self.quit()
            return
        self.pending += chunk
        while b'\n' in self.pending:
            line, self.pending = self.pending.split(b'\n', 1)
            self.run(line.decode('utf-8'))

    def send_text(self, to, text):
        m = self.make_message(mto=to, mbody=text, mtype='chat')
        m['chat_state'] = 'active'
        m['id'] = uuid.uuid4().hex
        # Asks for the delivered and displayed events of the message.
        m.xml.append(ET.fromstring("<x xmlns='jabber:x:event'><delivered/><displayed/></x>"))
        m.send()

    async def write_stream(self, to, interval, prefix):
        count = 0
        try:
            while True:
                count += 1
                text = "%s-%04d" % (prefix, count)
                self.send_text(to, text)
                self.say("SENT " + text)
                await asyncio.sleep(interval)
        except asyncio.CancelledError:
            self.say("STOPPED %d" % count)

    def quit(self):
        self.loop.remove_reader(sys.stdin.fileno())
        self.disconnect()

    def run(self, line):
        if line.strip() == 'quit':
            self.quit()
            return
        verb, to, *rest = line.split(' ', 2)
        if verb == 'send':
            self.send_text(to, rest[0] if rest else '')
        elif verb == 'stream':
            ms, prefix = rest[0].split(' ', 1)
            self.stream = asyncio.ensure_future(self.write_stream(to, int(ms) / 1000.0, prefix))
        elif verb == 'stop':
            self.stream.cancel()
        elif verb == 'displayed':
            m = self.make_message(mto=to, mtype='chat')
            m['chat_state'] = 'active'
            event = ET.fromstring("<x xmlns='jabber:x:event'><displayed/><id/></x>")
            event.find('{jabber:x:event}id').text = self.last_id.get(to, '')
            m.xml.append(event)
            m.send()
        elif verb in ('composing', 'paused'):
            m = self.make_message(mto=to, mtype='chat')
            m['chat_state'] = verb
            m.send()

peer = Peer()
peer.connect(('127.0.0.1', int(port)))
peer.loop.run_forever()
