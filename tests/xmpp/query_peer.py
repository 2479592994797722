# An independent client that asks a peer what any XMPP client answers.
# Usage: query_peer.py JID PASSWORD PORT CAFILE TARGET_FULL_JID
# Prints READY once online, then for each query "<name> result <detail>" or
# "<name> error <condition>", then DONE and ends: "version" (jabber:iq:version,
# detail: the software's name) and "items" (disco#items, detail: the count).
import ssl
import sys

import slixmpp
from slixmpp.exceptions import IqError, IqTimeout

jid, password, port, cafile, target = sys.argv[1:6]
VERSION = '{jabber:iq:version}'


class Peer(slixmpp.ClientXMPP):
    def __init__(self):
        super().__init__(jid, password)
        self.ssl_context = ssl.create_default_context(cafile=cafile)
        self.add_event_handler("session_start", self.start)
        self.add_event_handler("disconnected", lambda _e: self.loop.stop())

    def say(self, line):
        print(line, flush=True)

    async def ask(self, name, xmlns, detail):
        try:
            reply = await self.make_iq_get(queryxmlns=xmlns, ito=target).send(timeout=10)
            self.say("%s result %s" % (name, detail(reply.xml.find('{%s}query' % xmlns))))
        except IqError as error:
            self.say("%s error %s" % (name, error.condition))
        except IqTimeout:
            self.say("%s error timeout" % name)

    async def start(self, _event):
        self.send_presence()
        self.say("READY")
        await self.ask("version", 'jabber:iq:version', lambda q: q.findtext(VERSION + 'name') if q is not None else '')
        await self.ask("items", 'http://jabber.org/protocol/disco#items', lambda q: len(q) if q is not None else -1)
        self.say("DONE")
        self.disconnect()


peer = Peer()
peer.connect(('127.0.0.1', int(port)))
peer.loop.run_forever()
