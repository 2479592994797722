// libFuzzer entry: the input, as UTF-8 text, goes through the framer in two
// chunks, and each framed message to every parser of the table, as the CTI
// session's dispatcher would hand it. A text that frames no message goes to
// the parsers whole.
#include "FuzzParserTable.h"

#include "SimpleXmlParser.h"

#include <QtCore/QtGlobal>

#include <cstddef>
#include <cstdint>

namespace
{

void runAll(const QString &xml)
{
    for (const FuzzParser *parser = kFuzzParsers; parser->name; ++parser)
        parser->run(xml);
}

// The parsers log every message; at fuzzing speed that is only noise.
void discardMessage(QtMsgType, const QMessageLogContext &, const QString &)
{
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qInstallMessageHandler(discardMessage);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    // The first character picks where the stream is cut in two.
    const int cut = text.isEmpty() ? 0 : text.at(0).unicode() % (text.size() + 1);
    SimpleXmlParser framer;
    framer.rootTag = QStringLiteral("ZCTI");
    framer.addData(text.left(cut));
    framer.addData(text.mid(cut));
    if (!framer.hasPendingMessages())
        runAll(text);
    while (framer.hasPendingMessages())
        runAll(framer.getNextMessage());
    return 0;
}
