// Log texts of the WAV file parser.
#pragma once

namespace TalWaveTexts
{
// Holds the texts that the WAV parser logs while it checks a header and reports its fields. Some
// are printf formats passed to QString::asprintf, others are logged as they stand. The parser
// converts plain texts from Latin-1, so they must stay within that set.
inline constexpr char cannotOpen[] = "Cannot open file";
inline constexpr char headerError[] = "Error in reading file header";
// A format must match the cast at its call: %lu goes with unsigned long, %d with int.
inline constexpr char fileSize[] = "FileSize = %lu";
inline constexpr char numChannels[] = "NumChannels = %d";
inline constexpr char sampleRate[] = "SampleRate = %lu Hz";
inline constexpr char byteRate[] = "ByteRate = %lu Bps";
inline constexpr char blockAlign[] = "BlockAlign = %d";
inline constexpr char bitsPerSample[] = "BitsPerSample = %d";
inline constexpr char dataSize[] = "DataSize = %lu bytes";
inline constexpr char riffMissing[] = "RIFF Chunk ID not found";
inline constexpr char riffFound[] = "RIFF Chunk ID Correct";
inline constexpr char waveMissing[] = "WAVE FORMAT is not correct";
inline constexpr char waveFound[] = "WAVE FORMAT Correct";
inline constexpr char fmtMissing[] = "Sub-Chunk \"fmt\" not found";
inline constexpr char fmtFound[] = "Sub-Chunk \"fmt\" Found";
// Logged as a warning when the fmt size is not 16; parsing goes on.
inline constexpr char notStandardPcm[] = "This is not a standard PCM file";
inline constexpr char dataFound[] = "Sub-Chunk \"data\" Found";
inline constexpr char factFound[] = "Sub-Chunk \"fact\" Found";
// The offset is that of the chunk identifier; the samples start 8 bytes later.
inline constexpr char dataFoundAt[] = "Sub-Chunk \"data\" Found: offset = %d";
// Used when a fact chunk was found but no data chunk follows it.
inline constexpr char dataMissing[] = "File header not correct - Unable to find DATA chunk";
// Used when neither data nor fact is where expected.
inline constexpr char headerNotCorrect[] = "File header not correct";
inline constexpr char compressionPcm[] = "Compression: PCM uncompressed";
inline constexpr char compressionMsAdpcm[] = "Compression: MICROSOFT_ADPCM";
inline constexpr char compressionAlaw[] = "Compression: G711_ALAW";
inline constexpr char compressionUlaw[] = "Compression: G711_ULAW";
inline constexpr char compressionImaAdpcm[] = "Compression: IMA_ADPCM";
inline constexpr char compressionG723[] = "Compression: G723";
inline constexpr char compressionGsm[] = "Compression: GSM_610";
inline constexpr char compressionG721[] = "Compression: G721";
inline constexpr char compressionMpeg[] = "Compression: MPEG";
// Fallback for format tags without a text of their own.
inline constexpr char compressionUnknown[] = "Compression: unknown";
} // namespace TalWaveTexts
