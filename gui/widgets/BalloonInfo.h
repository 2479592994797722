/*
 * Describes notification balloons as small records under a common base. Code that handles a
 * BalloonInfo can copy it with clone() and identify it with keyPair() without knowing the concrete
 * record. The type is part of that identity because key texts are only meant to be distinct within
 * one type.
 */
#pragma once

#include <QtCore/QMetaType>
#include <QtCore/QPair>
#include <QtCore/QString>

// What a notification balloon is about. Records are values; the balloon keeps
// its own copy made with clone().
namespace Balloon
{
// The numbers are set by hand and skip 4, so don't loop over them as a contiguous range.
enum BalloonType : int {
    IncomingCallBalloon = 0,
    InternalCallBalloon = 1,
    ExternalCallBalloon = 2,
    ClickToCallBalloon = 3,
    UpdatesBalloon = 5
};
// Type, then the record's key text.
using KeyPair = QPair<BalloonType, QString>;

class BalloonInfo
{
public:
    explicit BalloonInfo(BalloonType balloonType)
        : type(balloonType)
    {
    }
    // Virtual because clones are handled, and deleted, through base pointers.
    virtual ~BalloonInfo() = default;
    // Identifies the balloon within its type.
    virtual QString key() const = 0;
    // Returns a new heap object that the caller owns. Each concrete record must override it with
    // its own type, or fields are lost in the copy.
    virtual BalloonInfo *clone() const = 0;

    KeyPair keyPair() const
    {
        return KeyPair(type, key());
    }

    BalloonType type;

protected:
    // Protected so that code outside the hierarchy cannot copy through the base and slice off the
    // derived fields.
    BalloonInfo(const BalloonInfo &) = default;
    BalloonInfo &operator=(const BalloonInfo &) = default;
};

class IncomingCallBaloonInfo : public BalloonInfo
{
public:
    explicit IncomingCallBaloonInfo(BalloonType balloonType = IncomingCallBalloon)
        : BalloonInfo(balloonType)
    {
    }
    IncomingCallBaloonInfo(const IncomingCallBaloonInfo &) = default;
    IncomingCallBaloonInfo &operator=(const IncomingCallBaloonInfo &) = default;
    QString key() const override
    {
        return QString::number(lineId);
    }
    BalloonInfo *clone() const override
    {
        return new IncomingCallBaloonInfo(*this);
    }

    // While this stays at -1 the key is "-1", so records without a line share one identity.
    qint64 lineId = -1;
    QString callerNumber;
    QString callerName;
    QString infoLabel;
    QString infoText;
};

class OutgoingCallBaloonInfo : public BalloonInfo
{
public:
    explicit OutgoingCallBaloonInfo(BalloonType balloonType = InternalCallBalloon)
        : BalloonInfo(balloonType)
    {
    }
    OutgoingCallBaloonInfo(const OutgoingCallBaloonInfo &) = default;
    OutgoingCallBaloonInfo &operator=(const OutgoingCallBaloonInfo &) = default;
    // Two records of the same type and number have equal keys, whatever their extra text.
    QString key() const override
    {
        return number;
    }
    BalloonInfo *clone() const override
    {
        return new OutgoingCallBaloonInfo(*this);
    }

    QString number;
    QString extraInfo;
};

class UpdatesBaloonInfo : public BalloonInfo
{
public:
    UpdatesBaloonInfo()
        : BalloonInfo(UpdatesBalloon)
    {
    }
    UpdatesBaloonInfo(const UpdatesBaloonInfo &) = default;
    UpdatesBaloonInfo &operator=(const UpdatesBaloonInfo &) = default;
    // One update notice at a time.
    QString key() const override
    {
        return QString();
    }
    BalloonInfo *clone() const override
    {
        return new UpdatesBaloonInfo(*this);
    }

    QString newVersion;
};
} // namespace Balloon

// Lets the pair travel in a QVariant; the macro has to stand outside the namespace.
Q_DECLARE_METATYPE(Balloon::KeyPair)
