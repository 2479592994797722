// The debug texts and file names of the encrypted database handler.
#pragma once

namespace EncryptedSqliteDbHandlerTexts
{
constexpr char kDecryptDb[] = "bool EncryptedSqliteDbHandler::decryptDb()";
constexpr char kEncryptDb[] = "bool EncryptedSqliteDbHandler::encryptDb()";
constexpr char kDeleteFiles[] = "void EncryptedSqliteDbHandler::deleteFiles()";
constexpr char kEncryptOrDecrypt[] = "bool EncryptedSqliteDbHandler::encryptOrDecryptFile(QString, QString, bool)";
constexpr char previousSuffix[] = ".tmp";
constexpr char workFileTemplate[] = "-XXXXXX.sqlite";
constexpr char workDirName[] = "/dbwork";
constexpr char workFilePattern[] = "-??????.sqlite";
constexpr char lockFilePattern[] = "-??????.sqlite.lock";
constexpr char lockSuffix[] = ".lock";
constexpr char logEmptyStored[] = "Empty encrypted db file ";
constexpr char logDropIt[] = ", let's drop it...";
constexpr char logNoTempFile[] = "Error creating a temporary file";
constexpr char logDecryptFailed[] = "Unable to decrypt ";
constexpr char logNothingToEncrypt[] = "No database to be encrypted ";
constexpr char logNoFile[] = ", the filename is empty or the file doesn't exist!";
constexpr char logEmptyWork[] = "Empty database file ";
constexpr char logNoFolder[] = "Unable to create the folder ";
constexpr char logEncryptFailed[] = "Unable to encrypt ";
constexpr char logEncryptError[] = ", an error occurred while performing encryption!";
constexpr char logRemoving[] = "Removing both original file";
constexpr char logAndDatabase[] = "and database file ";
constexpr char logEllipsis[] = "...";
constexpr char logCannotOpen[] = "Unable to open ";
constexpr char logCannotRead[] = "Unable to read ";
constexpr char logCannotWrite[] = "Unable to write ";
} // namespace EncryptedSqliteDbHandlerTexts
