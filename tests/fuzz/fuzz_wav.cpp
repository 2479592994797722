// libFuzzer entry: the input is written to a file and parsed as a WAV file,
// as the file reader device would open it.
#include "TalWaveFileParser.h"
#include "Tracewell.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryFile>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace
{
std::unique_ptr<QTemporaryFile> file;
Logger *logger = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    file = std::make_unique<QTemporaryFile>();
    if (!file->open())
        __builtin_trap();
    file->close();
    // Formatted and dropped: the parser's log path runs without filling memory.
    logger = Tracewell::instance(QStringLiteral("fuzz_wav"))->createLogger(QStringLiteral("WAV"));
    logger->setVerbosityAcceptedLevel(100000);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QFile out(file->fileName());
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        __builtin_trap();
    out.write(reinterpret_cast<const char *>(data), qint64(size));
    out.close();

    const TalWaveFileParser parser(file->fileName(), logger);
    // The data offset always lies inside the header block that was read.
    if (parser.getDataOffset() < 8 || parser.getDataOffset() > TalWaveFileParser::headerBlockSize)
        __builtin_trap();
    if (parser.isValidWavFile()) {
        const int bits = parser.getBitsPerSample();
        if (parser.getParseResult() != 0 || (bits != 8 && bits != 16 && bits != 24) || size < 45
            || size_t(parser.getDataOffset()) > size)
            __builtin_trap();
    }
    return 0;
}
