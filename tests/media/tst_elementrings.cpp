// Element rings and the ring manager: writes and reads by element number, traits, failures.
#include "MediaTestDevices.h"

#include "AdaptedAudioVdRingBuffer.h"
#include "DummyAudioCodecs.h"
#include "EncodedMediaTrait.h"
#include "EncodedVdRingBuffer.h"
#include "MediaVdRingBufferElement.h"
#include "RawAudioMediaTrait.h"
#include "RawMediaPhysDevRingBuffer.h"
#include "RingBuffer.h"
#include "VdRingManager.h"

#include <QtTest/QtTest>

namespace
{
// Each element spans three stores: a record ring and a trait ring, made by allocateRings, and a
// payload ring of payloadBytes, which limits how large one write may be. The result is a raw
// pointer. Once addRing has accepted it the tests leave it to the manager, but a refused ring
// still belongs to the caller.
EncodedVdRingBuffer *encodedRing(quint64 payloadBytes)
{
    auto *ring = new EncodedVdRingBuffer(QStringLiteral("enc"), nullptr, 8000);
    ring->allocateRings(EncodedMediaTrait::traitSize);
    auto *payload = new RingBuffer(QStringLiteral("enc"), nullptr);
    payload->resize(payloadBytes);
    ring->setPayloadRing(payload);
    return ring;
}

// Same layout as encodedRing, but with RawAudioMediaTrait traits and a media ring for 16-bit mono
// at 8000 Hz as the payload store.
AdaptedAudioVdRingBuffer *adaptedRing()
{
    auto *ring = new AdaptedAudioVdRingBuffer(QStringLiteral("raw"), nullptr, 8000);
    ring->allocateRings(RawAudioMediaTrait::traitSize);
    auto *media = new RawMediaPhysDevRingBuffer(QStringLiteral("raw"), 8000, 2, 1, 2000, nullptr);
    media->setBufferFull();
    ring->setMediaRing(media);
    return ring;
}
} // namespace

class TestElementRings : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void sizesFromRate();
    void encodedRoundTrip();
    void rawElementAndTrait();
    void managerFailures();
    void traitMatching();
};

void TestElementRings::sizesFromRate()
{
    std::unique_ptr<AdaptedAudioVdRingBuffer> ring(adaptedRing());
    // One element stands for one sample period: 1,000,000 / 8000 = 125 microseconds, so 16000
    // elements cover two seconds.
    QCOMPARE(ring->getCapacity(), 16000u);
    QCOMPARE(ring->getUsecsPerElement(), 125u);
    // A record takes 24 bytes and a trait 16, which gives 384000 and 256000 bytes for the 16000
    // elements.
    QCOMPARE(ring->getMetadataRing()->getSize(), quint64(16000 * 24));
    QCOMPARE(ring->getTraitRing()->getSize(), quint64(16000 * 16));
    QCOMPARE(ring->getType(), VdRingBuffer::AdaptedAudioRingType);
}

// Writes three packets of different lengths, then reads one by its number, so a wrong record or
// offset shows up as wrong bytes.
void TestElementRings::encodedRoundTrip()
{
    VdRingManager manager;
    QVERIFY(manager.addRing(encodedRing(1000)));
    std::unique_ptr<MediaVdRingBufferElement> writer(
        manager.getRing(VdRingBuffer::EncodedRingType)->createElement(20000));
    writer->trait->initFromCodec(makeDummyAudioCodec(nullptr, 8000, 2, 1));
    QByteArray packets[3] = {QByteArray(33, 'a'), QByteArray(40, 'b'), QByteArray(7, 'c')};
    // The packets take 33 + 40 + 7 = 80 bytes of the 1000, so none has been overwritten when the
    // reads begin.
    for (QByteArray &p : packets) {
        writer->data = p.data();
        writer->size = quint32(p.size());
        QVERIFY(manager.writeElement(writer.get(), VdRingBuffer::EncodedRingType));
    }
    std::unique_ptr<MediaVdRingBufferElement> reader(
        manager.getRing(VdRingBuffer::EncodedRingType)->createElement(20000));
    // The reader supplies its own buffer, sized for packet 1.
    QByteArray out(40, 0);
    reader->data = out.data();
    reader->size = 40;
    QVERIFY(manager.readElement(reader.get(), 1, VdRingBuffer::EncodedRingType, QStringLiteral("r")));
    QCOMPARE(out, packets[1]);
    // The reader's trait was never set from a codec here, so this name can only have come out of
    // the trait ring.
    QCOMPARE(QByteArray(static_cast<EncodedMediaTrait *>(reader->trait)->codecName), QByteArray("DUMMY"));
    // Element 1 starts right after the 33 bytes of element 0.
    QCOMPARE(reader->payloadPosition, quint64(33));
    // Record 3 was never written.
    QVERIFY(!manager.readElement(reader.get(), 3, VdRingBuffer::EncodedRingType, QStringLiteral("r")));
    // A payload longer than its store writes no trait and no record.
    QByteArray huge(2000, 'x');
    writer->data = huge.data();
    writer->size = 2000;
    // Taken before the failing write, so the comparison below shows that no record was added for
    // the 2000 bytes that do not fit into 1000.
    const quint64 records = manager.getRing(VdRingBuffer::EncodedRingType)->getMetadataRing()->getFirstFree();
    QVERIFY(!manager.writeElement(writer.get(), VdRingBuffer::EncodedRingType));
    QCOMPARE(manager.getRing(VdRingBuffer::EncodedRingType)->getMetadataRing()->getFirstFree(), records);
}

void TestElementRings::rawElementAndTrait()
{
    VdRingManager manager;
    QVERIFY(manager.addRing(adaptedRing()));
    MediaVdRingBuffer *ring = manager.getRing(VdRingBuffer::AdaptedAudioRingType);
    std::unique_ptr<MediaVdRingBufferElement> writer(ring->createElement(20000));
    writer->trait->initFromCodec(makeDummyAudioCodec(nullptr, 8000, 2, 1));
    QByteArray packet(320, 0);
    for (int i = 0; i < 160; ++i)
        packet[2 * i] = char(i);
    writer->data = packet.data();
    writer->size = 320;
    QVERIFY(manager.writeElement(writer.get(), VdRingBuffer::AdaptedAudioRingType));
    // 320 bytes of 16-bit mono are 160 samples. The encoded ring's position, by contrast, counts
    // bytes.
    QCOMPARE(writer->payloadPosition, quint64(160));
    // One trait of 16 bytes has been written.
    QCOMPARE(ring->getTraitRing()->getFirstFree(), quint64(16));

    std::unique_ptr<MediaVdRingBufferElement> reader(ring->createElement(20000));
    VdRingManager::ElementMap map{{VdRingBuffer::AdaptedAudioRingType, reader.get()}};
    // Both flags start as true, so finding them false proves that the call set them.
    bool a = true;
    bool b = true;
    QVERIFY(manager.getAvailableElementsMetadata(0, &map, QStringLiteral("r"), &a, &b));
    QVERIFY(!a && !b);
    const auto *trait = static_cast<RawAudioMediaTrait *>(reader->trait);
    QCOMPARE(int(trait->channels), 1);
    QCOMPARE(int(trait->sampleWidth), 2);
    QCOMPARE(trait->widthFactor, 1);
    QCOMPARE(reader->payloadPosition, quint64(160));
    // Only element 0 exists, so asking for element 5 fails. The two flags may be left out of the
    // call.
    QVERIFY(!manager.getAvailableElementsMetadata(5, &map, QStringLiteral("r")));
}

// Each refusal must come back as false, and the one ring that was accepted must stay usable until
// it is deleted.
void TestElementRings::managerFailures()
{
    VdRingManager manager;
    QVERIFY(!manager.addRing(nullptr));
    QVERIFY(manager.addRing(encodedRing(100)));
    // The manager holds one ring per type and refuses this one, so the unique_ptr has to free it.
    std::unique_ptr<EncodedVdRingBuffer> second(encodedRing(100));
    QVERIFY(!manager.addRing(second.get()));
    QVERIFY(!manager.deleteRing(VdRingBuffer::AdaptedAudioRingType));

    std::unique_ptr<MediaVdRingBufferElement> ok(manager.getRing(VdRingBuffer::EncodedRingType)->createElement(0));
    QByteArray small(10, 's');
    ok->data = small.data();
    ok->size = 10;
    // An element whose type has no ring is skipped.
    VdRingManager::ElementMap noRing{{VdRingBuffer::AdaptedAudioRingType, ok.get()}};
    // A skipped element does not count as a failure: the map call still returns true. A null map
    // does fail.
    QVERIFY(manager.writeElementMap(&noRing));
    QVERIFY(!manager.writeElementMap(nullptr));
    QByteArray tooBig(500, 't');
    ok->data = tooBig.data();
    ok->size = 500;
    // Here the type has a ring, but 500 bytes exceed its 100-byte payload store, and that failure
    // becomes the result of the whole map call.
    VdRingManager::ElementMap failing{{VdRingBuffer::EncodedRingType, ok.get()}};
    QVERIFY(!manager.writeElementMap(&failing));
    QVERIFY(!manager.writeElement(nullptr, VdRingBuffer::EncodedRingType));
    QVERIFY(!manager.readElementData(nullptr, QStringLiteral("r")));
    QVERIFY(manager.deleteRing(VdRingBuffer::EncodedRingType));
    QCOMPARE(manager.getRing(VdRingBuffer::EncodedRingType), nullptr);
}

// A trait matches a codec only after initFromCodec has filled it from one with the same format; a
// null codec matches nothing.
void TestElementRings::traitMatching()
{
    EncodedMediaTrait encoded;
    const auto dummy = makeDummyAudioCodec(nullptr, 8000, 2, 1);
    QVERIFY(!encoded.matchesCodecInput(nullptr));
    encoded.initFromCodec(dummy);
    QVERIFY(encoded.matchesCodecInput(dummy));
    QVERIFY(encoded.matchesCodecOutput(dummy));
    RawAudioMediaTrait raw;
    QVERIFY(!raw.matchesCodecInput(dummy));
    raw.initFromCodec(dummy);
    QVERIFY(raw.matchesCodecInput(dummy));
    // The last argument is the channel count: a stereo codec must not match a trait filled from a
    // mono one.
    QVERIFY(!raw.matchesCodecInput(makeDummyAudioCodec(nullptr, 8000, 2, 2)));
}

QTEST_GUILESS_MAIN(TestElementRings)
#include "tst_elementrings.moc"
