#pragma once

#include <QMetaType>
#include <QPair>
#include <QString>

// Identity of a notification balloon; the balloon records come with the balloons.
namespace Balloon
{
enum BalloonType : int {
    IncomingCallBalloon = 0,
    InternalCallBalloon = 1,
    ExternalCallBalloon = 2,
    ClickToCallBalloon = 3,
    UpdatesBalloon = 5
};
// Type, then the record's key text.
using KeyPair = QPair<BalloonType, QString>;
} // namespace Balloon

Q_DECLARE_METATYPE(Balloon::KeyPair)
