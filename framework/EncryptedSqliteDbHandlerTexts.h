// The debug texts and file names of the encrypted database handler.
#pragma once

namespace EncryptedSqliteDbHandlerTexts
{
inline constexpr char kDecryptDb[] = "bool EncryptedSqliteDbHandler::decryptDb()";
inline constexpr char kEncryptDb[] = "bool EncryptedSqliteDbHandler::encryptDb()";
inline constexpr char kDeleteFiles[] = "void EncryptedSqliteDbHandler::deleteFiles()";
// copyPieces prints this text for its own failures too, so an error in scrambleInto is also logged
// under this signature.
inline constexpr char kEncryptOrDecrypt[] =
    "bool EncryptedSqliteDbHandler::encryptOrDecryptFile(QString, QString, bool)";
// deleteFiles renames the stored file to this name, and encryptDb removes such a file once its own
// write has succeeded.
inline constexpr char previousSuffix[] = ".tmp";
// QTemporaryFile replaces the six X characters, and workFilePattern has six question marks in
// their place. Change both together, since matchesPattern compares the exact length.
inline constexpr char workFileTemplate[] = "-XXXXXX.sqlite";
inline constexpr char workDirName[] = "/dbwork";
inline constexpr char workFilePattern[] = "-??????.sqlite";
// Must stay workFilePattern followed by lockSuffix. removeStaleWorkFiles gets the copy's name by
// cutting 5 characters, the length of ".lock", so a suffix of another length needs that number
// changed too.
inline constexpr char lockFilePattern[] = "-??????.sqlite.lock";
inline constexpr char lockSuffix[] = ".lock";
inline constexpr char logEmptyStored[] = "Empty encrypted db file ";
inline constexpr char logDropIt[] = ", let's drop it...";
inline constexpr char logNoTempFile[] = "Error creating a temporary file";
inline constexpr char logDecryptFailed[] = "Unable to decrypt ";
inline constexpr char logNothingToEncrypt[] = "No database to be encrypted ";
inline constexpr char logNoFile[] = ", the filename is empty or the file doesn't exist!";
inline constexpr char logEmptyWork[] = "Empty database file ";
inline constexpr char logNoFolder[] = "Unable to create the folder ";
inline constexpr char logEncryptFailed[] = "Unable to encrypt ";
inline constexpr char logEncryptError[] = ", an error occurred while performing encryption!";
inline constexpr char logRemoving[] = "Removing both original file";
inline constexpr char logAndDatabase[] = "and database file ";
inline constexpr char logEllipsis[] = "...";
inline constexpr char logCannotOpen[] = "Unable to open ";
inline constexpr char logCannotRead[] = "Unable to read ";
inline constexpr char logCannotWrite[] = "Unable to write ";
} // namespace EncryptedSqliteDbHandlerTexts
