# An independent client for file transfers by stream initiation over in-band
# bytestreams. Prints one line per outcome on stdout.
# Usage: ft_peer.py JID PASSWORD PORT CAFILE receive OUTDIR COUNT
#        ft_peer.py JID PASSWORD PORT CAFILE send PEER_FULL_JID FILE NAME MIME [NAME MIME ...]
import asyncio
import logging
import os
import ssl
import sys
import uuid

import slixmpp
from slixmpp.xmlstream.handler import CoroutineCallback
from slixmpp.xmlstream.matcher import StanzaPath

IBB = 'http://jabber.org/protocol/ibb'

jid, password, port, cafile, mode = sys.argv[1:6]
rest = sys.argv[6:]


class Peer(slixmpp.ClientXMPP):
    def __init__(self):
        super().__init__(jid, password)
        self.ssl_context = ssl.create_default_context(cafile=cafile)
        for plugin in ('xep_0030', 'xep_0047', 'xep_0095', 'xep_0096'):
            self.register_plugin(plugin)
        self['xep_0047'].auto_accept = False
        # This slixmpp registers its coroutine for offers as a plain callback,
        # which never runs it: registered again as a coroutine.
        self.remove_handler('SI Request')
        self.register_handler(CoroutineCallback('SI Request', StanzaPath('iq@type=set/si'),
                                                self['xep_0095']._handle_request))
        self.add_event_handler("session_start", self.start)
        self.add_event_handler("si_request", self.on_offer)
        self.add_event_handler("disconnected", lambda _e: self.loop.stop())
        self.names = {}
        self.remaining = int(rest[1]) if mode == 'receive' else 0

    def say(self, line):
        print(line, flush=True)

    async def start(self, _event):
        self.send_presence()
        await self.get_roster()
        self.say("READY")
        if mode == 'send':
            await asyncio.sleep(1.0)  # the peer sees our presence first
            peer, path = rest[0], rest[1]
            with open(path, 'rb') as f:
                data = f.read()
            pairs = rest[2:]
            for name, mime in zip(pairs[0::2], pairs[1::2]):
                await self.offer(peer, name, mime, data)
            await asyncio.sleep(0.5)
            self.disconnect()

    async def offer(self, peer, name, mime, data):
        sid = uuid.uuid4().hex
        try:
            await self['xep_0096'].request_file_transfer(
                peer, sid=sid, name=name, size=len(data), mime_type=mime, methods=[{'value': IBB}], timeout=30)
        except slixmpp.exceptions.IqError:
            self.say("DECLINED %s" % name)
            return
        except slixmpp.exceptions.IqTimeout:
            self.say("TIMEOUT %s" % name)
            return
        stream = await self['xep_0047'].open_stream(peer, sid=sid)
        await stream.sendall(data)
        await stream.close()
        self.say("SENT %s" % name)

    async def on_offer(self, iq):
        sid = iq['si']['id']
        name = iq['si']['file']['name']
        self.names[sid] = (name, iq['si']['mime_type'])
        self.add_event_handler('stream:%s:%s' % (sid, iq['from']), self.on_stream, disposable=True)
        await self['xep_0095'].accept(iq['from'], sid)

    async def on_stream(self, stream):
        data = await stream.gather(timeout=60)
        name, mime = self.names.get(stream.sid, ("unknown", ""))
        with open(os.path.join(rest[0], os.path.basename(name)), 'wb') as f:
            f.write(data)
        self.say("RECEIVED %s %s %d" % (name, mime, len(data)))
        self.remaining -= 1
        if self.remaining <= 0:
            await asyncio.sleep(0.3)
            self.disconnect()


logging.basicConfig(level=logging.DEBUG if os.environ.get("FT_PEER_DEBUG") else logging.ERROR)
xmpp = Peer()
xmpp.connect(("127.0.0.1", int(port)))
xmpp.loop.call_later(90, xmpp.loop.stop)
xmpp.loop.run_forever()
