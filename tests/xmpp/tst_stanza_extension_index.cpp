// The chat engine's extensions behind the index give each stanza the
// extensions the library would give it with each registered on its own:
// the same kinds, from the same elements, in the same order for each kind.
#include "HistoryEnd.h"
#include "HistoryResult.h"
#include "StanzaExtensionIndex.h"
#include "StanzaId.h"
#include "XmppClient.h"

#include <QtTest/QtTest>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include <gloox/carbons.h>
#include <gloox/chatstate.h>
#include <gloox/delayeddelivery.h>
#include <gloox/forward.h>
#include <gloox/messageevent.h>
#include <gloox/parser.h>
#include <gloox/tag.h>
#include <gloox/taghandler.h>

namespace
{
using Prototypes = std::vector<std::unique_ptr<gloox::StanzaExtension>>;

// Builds a new set at each call, owned by the caller. sameExtensions needs two: one registered on
// its own for the expected result, and one whose objects are given away to the index.
Prototypes chatPrototypes()
{
    Prototypes list;
    // Several of one kind, as the engine registers them.
    for (gloox::ChatStateType state : XMPPENGINE::chatStatePrototypes)
        list.emplace_back(new gloox::ChatState(state));
    list.emplace_back(new gloox::DelayedDelivery());
    list.emplace_back(new gloox::MessageEvent(gloox::MessageEventDelivered));
    list.emplace_back(new gloox::Forward());
    list.emplace_back(new gloox::Carbons());
    list.emplace_back(new StanzaId());
    list.emplace_back(new HistoryResult());
    list.emplace_back(new HistoryEnd());
    // The library's own, moved behind the index by the engine.
    for (gloox::StanzaExtension *prototype : XMPPENGINE::libraryPrototypes())
        list.emplace_back(prototype);
    return list;
}

// What the library's registry keeps of these registrations: the last prototype of each kind.
std::vector<const gloox::StanzaExtension *> registry(const Prototypes &registrations)
{
    // Borrowed pointers, in order of registration; the registrations must outlive the returned
    // list.
    std::vector<const gloox::StanzaExtension *> kept;
    for (const auto &prototype : registrations) {
        // An earlier prototype of the same kind is dropped and the new one goes to the end. Of the
        // several chat states only the last stays, so it alone has to recognise the elements of
        // all states.
        kept.erase(std::remove_if(kept.begin(),
                                  kept.end(),
                                  [&](const gloox::StanzaExtension *other) {
                                      return other->extensionType() == prototype->extensionType();
                                  }),
                   kept.end());
        kept.push_back(prototype.get());
    }
    return kept;
}

// What the library's registry makes of one stanza: per kind, each extension written out, in order.
using Found = std::map<int, std::vector<std::string>>;

Found extensionsOf(const std::vector<const gloox::StanzaExtension *> &registered, const gloox::Tag &stanza)
{
    // Keyed by kind, so the order within a kind is compared and the order between kinds is not.
    Found found;
    for (const gloox::StanzaExtension *extension : registered) {
        for (const gloox::Tag *child : stanza.findTagList(extension->filterString())) {
            // The new extension belongs to the caller. A prototype may return null for an element
            // its filter matched, and then nothing is recorded.
            std::unique_ptr<gloox::StanzaExtension> made(extension->newInstance(child));
            if (!made)
                continue;
            std::unique_ptr<gloox::Tag> written(made->tag());
            // The XML text makes extensions comparable by content. One that writes no tag still
            // gets an entry, so the number found is compared too. The key is the kind of the
            // object made, not of the prototype asked, which lets results from the index land
            // under the same keys.
            found[made->extensionType()].push_back(written ? written->xml() : std::string("(none)"));
        }
    }
    return found;
}

// Receives the stanza from the parser and keeps a copy, since the parser deletes its own tag once
// the handler returns.
struct Parsed : gloox::TagHandler {
    std::unique_ptr<gloox::Tag> tag;
    void handleTag(gloox::Tag *t) override
    {
        tag.reset(t ? t->clone() : nullptr);
    }
};

// Returns null when the text is malformed, and also when it ends before the stanza is complete, as
// no tag was handed over then.
std::unique_ptr<gloox::Tag> parse(const QByteArray &xml)
{
    Parsed parsed;
    gloox::Parser parser(&parsed);
    // feed() takes a reference it may change, so it needs a named string and not a temporary.
    std::string data = xml.toStdString();
    // feed() returns -1 on success and otherwise the position of the error, so a value of 0 or
    // more means failure.
    return parser.feed(data) < 0 ? std::move(parsed.tag) : nullptr;
}
} // namespace

// Compares two ways of registering the same prototypes. sameExtensions runs each stanza through a
// small model of the library's registry, made of registry() and extensionsOf(), once with the
// prototypes registered one by one and once with the index in front of them, and expects equal
// results. otherFiltersAsTheyAre covers the opposite case, where the index has to hand a prototype
// back to be registered separately. No client or connection is involved.
class TstStanzaExtensionIndex : public QObject
{
    Q_OBJECT

private slots:
    void sameExtensions_data()
    {
        QTest::addColumn<QByteArray>("stanza");
        QTest::newRow("offline message") << QByteArray(
            "<message type='chat' from='bob@localhost/burst' to='alice@localhost' id='m1'><body>ciao</body>"
            "<active xmlns='http://jabber.org/protocol/chatstates'/>"
            "<x xmlns='jabber:x:event'><delivered/><displayed/></x>"
            "<stanza-id xmlns='urn:xmpp:sid:0' by='alice@localhost' id='A1'/>"
            "<delay xmlns='urn:xmpp:delay' from='localhost' stamp='2026-12-19T23:00:00Z'>Offline Storage</delay>"
            "</message>");
        // Where one kind names several elements, the first of its filter's alternatives comes first.
        QTest::newRow("both delays, two states") << QByteArray(
            "<message type='chat' from='bob@localhost/b'><x xmlns='jabber:x:delay' stamp='20261219T22:00:00'/>"
            "<composing xmlns='http://jabber.org/protocol/chatstates'/>"
            "<delay xmlns='urn:xmpp:delay' stamp='2026-12-19T23:00:00Z'/>"
            "<active xmlns='http://jabber.org/protocol/chatstates'/></message>");
        // The elements of two kinds alternate, so an index that went by document order alone would
        // put the delays in another order than the filter's alternatives do.
        QTest::newRow("three states, delays mixed") << QByteArray(
            "<message><gone xmlns='http://jabber.org/protocol/chatstates'/>"
            "<x xmlns='jabber:x:delay' stamp='20261219T21:00:00'/><delay xmlns='urn:xmpp:delay' "
            "stamp='2026-12-19T22:00:00Z'/>"
            "<paused xmlns='http://jabber.org/protocol/chatstates'/><x xmlns='jabber:x:delay' "
            "stamp='20261219T20:00:00'/>"
            "<composing xmlns='http://jabber.org/protocol/chatstates'/>"
            "<delay xmlns='urn:xmpp:delay' stamp='2026-12-19T23:00:00Z'/></message>");
        // The chat state sits in the forwarded message and not directly under the stanza, so at
        // the outer level it must not be found as an extension of its own.
        QTest::newRow("carbon copy") << QByteArray(
            "<message from='alice@localhost' to='alice@localhost/desk'>"
            "<received xmlns='urn:xmpp:carbons:2'><forwarded xmlns='urn:xmpp:forward:0'>"
            "<message type='chat' from='bob@localhost/b' to='alice@localhost/phone'><body>copia</body>"
            "<composing xmlns='http://jabber.org/protocol/chatstates'/></message></forwarded></received></message>");
        QTest::newRow("archive result") << QByteArray(
            "<message to='alice@localhost/desk'><result xmlns='urn:xmpp:mam:1' queryid='q1' id='A7'>"
            "<forwarded xmlns='urn:xmpp:forward:0'><delay xmlns='urn:xmpp:delay' stamp='2026-12-01T10:00:00Z'/>"
            "<message type='chat' from='bob@localhost/b' to='alice@localhost'><body>vecchio</body></message>"
            "</forwarded></result></message>");
        QTest::newRow("archive end") << QByteArray(
            "<iq type='result' id='q1'><fin xmlns='urn:xmpp:mam:1' complete='true'>"
            "<set xmlns='http://jabber.org/protocol/rsm'><first>1</first><last>9</last><count>9</count></set>"
            "</fin></iq>");
        QTest::newRow("forwarded in an iq") << QByteArray(
            "<iq type='set'><forwarded xmlns='urn:xmpp:forward:0'><message><body>x</body></message></forwarded>"
            "</iq>");
        // Delays are allowed in presences as well as messages, so the index has to tell stanza
        // types apart and still serve both. The capabilities element here has no attributes at
        // all.
        QTest::newRow("delayed presence") << QByteArray(
            "<presence from='bob@localhost/b'><delay xmlns='urn:xmpp:delay' stamp='2026-12-19T23:00:00Z'/>"
            "<x xmlns='jabber:x:delay' stamp='20261219T22:00:00'/><c xmlns='http://jabber.org/protocol/caps'/>"
            "</presence>");
        QTest::newRow("version query") << QByteArray(
            "<iq type='result' id='v1' from='bob@localhost/b'><query xmlns='jabber:iq:version'>"
            "<name>peer</name><version>1.0</version><os>Linux</os></query></iq>");
        QTest::newRow("disco items") << QByteArray(
            "<iq type='result' id='d1' from='localhost'><query xmlns='http://jabber.org/protocol/disco#items'>"
            "<item jid='upload.localhost' name='Upload'/><item jid='conference.localhost'/></query></iq>");
        // The inner elements have namespaces of their own, but only si is a direct child of the
        // iq.
        QTest::newRow("file offer") << QByteArray(
            "<iq type='set' id='s1' from='bob@localhost/b'><si xmlns='http://jabber.org/protocol/si' id='sid1' "
            "profile='http://jabber.org/protocol/si/profile/file-transfer'>"
            "<file xmlns='http://jabber.org/protocol/si/profile/file-transfer' name='a.txt' size='3'/>"
            "<feature xmlns='http://jabber.org/protocol/feature-neg'><x xmlns='jabber:x:data' type='form'>"
            "<field var='stream-method' type='list-single'><option><value>http://jabber.org/protocol/ibb</value>"
            "</option></field></x></feature></si></iq>");
        QTest::newRow("presence with capabilities") << QByteArray(
            "<presence from='bob@localhost/b'><c xmlns='http://jabber.org/protocol/caps' hash='sha-1' "
            "node='http://peer.example' ver='QgayPKawpkPSDYmwT/WM94uAlu0='/><status>qui</status></presence>");
        // Elements in other namespaces, or with none, are nobody's.
        QTest::newRow("foreign namespaces") << QByteArray(
            "<message><delay stamp='2026-12-19T23:00:00Z'/><x xmlns='jabber:x:data'/>"
            "<stanza-id xmlns='urn:xmpp:sid:1' by='alice@localhost' id='Z'/><active/>"
            "<result xmlns='urn:xmpp:mam:2' id='B'/><other xmlns='urn:xmpp:carbons:2'/></message>");
    }

    void sameExtensions()
    {
        QFETCH(QByteArray, stanza);
        const std::unique_ptr<gloox::Tag> tag = parse(stanza);
        QVERIFY(tag);

        // Has to stay alive until the comparison at the end of this block is made, because
        // registry() returns pointers into it.
        const Prototypes own = chatPrototypes();
        const Found expected = extensionsOf(registry(own), *tag);
        // Two empty results would be equal and prove nothing, so a row must yield at least one
        // extension; only the row of foreign elements may have none.
        QVERIFY(!expected.empty() || QByteArray(QTest::currentDataTag()) == "foreign namespaces");

        Prototypes placed;
        // Owned by placed from the next line on; the raw pointer is kept to call place() on it.
        auto *index = new StanzaExtensionIndex();
        placed.emplace_back(index);
        for (auto &prototype : chatPrototypes()) {
            // place() takes over the prototype. It either keeps it behind the index or passes it
            // to the callback, which adds it to placed as a registration of its own.
            index->place(prototype.release(), [&placed](gloox::StanzaExtension *extension) {
                placed.emplace_back(extension);
            });
        }
        // All of them behind the one registration.
        QCOMPARE(placed.size(), size_t(1));
        // The index goes through the same steps as any prototype: its filter selects the elements
        // and newInstance() makes the extension of the right kind for each.
        QCOMPARE(extensionsOf(registry(placed), *tag), expected);
    }

    // A filter the index cannot stand for is registered as it is.
    void otherFiltersAsTheyAre_data()
    {
        // The first three filters reach beyond a direct child chosen by its namespace. In the
        // fourth, an x element in jabber:x:event matches both alternatives. The last one is simple
        // enough, but the delay prototype added in the test already stands for it.
        QTest::addColumn<QString>("filter");
        QTest::newRow("deeper path") << QStringLiteral("/iq/query[@xmlns='jabber:iq:roster']/item");
        QTest::newRow("any depth") << QStringLiteral("//delay[@xmlns='urn:xmpp:delay']");
        QTest::newRow("other attribute") << QStringLiteral("/message/x[@type='a']");
        QTest::newRow("one child named twice") << QStringLiteral("/message/x|/message/*[@xmlns='jabber:x:event']");
        QTest::newRow("named by another") << QStringLiteral("/message/delay[@xmlns='urn:xmpp:delay']");
    }

    void otherFiltersAsTheyAre()
    {
        QFETCH(QString, filter);
        // A prototype with a free choice of filter. Its kind lies well above ExtUser, apart from
        // the delay added before it.
        struct Odd : gloox::StanzaExtension {
            explicit Odd(std::string f)
                : gloox::StanzaExtension(gloox::ExtUser + 90)
                , filter(std::move(f))
            {
            }
            const std::string &filterString() const override
            {
                // Returned by reference, so the filter has to be a member that lives as long as
                // the object.
                return filter;
            }
            gloox::StanzaExtension *newInstance(const gloox::Tag *) const override
            {
                return new Odd(filter);
            }
            gloox::Tag *tag() const override
            {
                return nullptr;
            }
            gloox::StanzaExtension *clone() const override
            {
                return new Odd(filter);
            }
            std::string filter;
        };
        StanzaExtensionIndex index;
        // The index must not be empty, or the row with the filter named by another would have
        // nothing to collide with. The result also shows that a plain filter is accepted.
        QVERIFY(index.add(new gloox::DelayedDelivery()));
        auto *odd = new Odd(filter.toStdString());
        std::unique_ptr<gloox::StanzaExtension> registered;
        // If the index kept the prototype, the callback would not run and registered would stay
        // null.
        index.place(odd, [&registered](gloox::StanzaExtension *extension) {
            registered.reset(extension);
        });
        // The very same object has to come back, not a clone. The cast gives both sides one type,
        // as QCOMPARE requires.
        QCOMPARE(registered.get(), static_cast<gloox::StanzaExtension *>(odd));
    }
};

QTEST_GUILESS_MAIN(TstStanzaExtensionIndex)
#include "tst_stanza_extension_index.moc"
