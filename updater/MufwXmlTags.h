/*
 * Spells out the names that go on the wire, so changing a string changes the protocol while
 * changing an identifier does not. The message classes wrap these arrays in QLatin1String, which
 * means they have to stay plain ASCII. The table after them repeats each name by hand in the order
 * of declaration; a new constant gets into it only when it is added there too. The API version is
 * a value, not an element name, and is not in the table.
 */
#pragma once

// Element names of the update protocol, shared by every message class.
namespace MUFW::XMLTAGS
{

inline constexpr char SUFKEY[] = "SUFKEY";
// Root element: the base header opens it and the base footer closes it.
inline constexpr char MVUPFW[] = "MVUPFW";
inline constexpr char Request[] = "Request";
inline constexpr char Response[] = "Response";
inline constexpr char Command[] = "Command";
// First child of the root; its text is apiVersion.
inline constexpr char API[] = "API";
inline constexpr char MUFWInfo[] = "MUFWInfo";
inline constexpr char MUFWError[] = "MUFWError";
inline constexpr char CUID[] = "CUID";
inline constexpr char CVER[] = "CVER";
inline constexpr char COS[] = "COS";
inline constexpr char Username[] = "Username";
inline constexpr char UserData[] = "UserData";
inline constexpr char Password[] = "Password";
inline constexpr char ExitCode[] = "ExitCode";
inline constexpr char Reason[] = "Reason";
// Sent as a decimal number in GetFileInfo, 1 unless the caller changes it.
inline constexpr char Platform[] = "Platform";
inline constexpr char FileInfoRoot[] = "FileInfoRoot";
inline constexpr char AppUniqueId[] = "AppUniqueId";
inline constexpr char FileInfoType[] = "FileInfoType";
inline constexpr char FileName[] = "FileName";
inline constexpr char StartDate[] = "StartDate";
inline constexpr char EndDate[] = "EndDate";
inline constexpr char FileSize[] = "FileSize";
inline constexpr char MD5[] = "MD5";
inline constexpr char SHA1[] = "SHA1";
inline constexpr char URL[] = "URL";
inline constexpr char FileIsZipped[] = "FileIsZipped";
inline constexpr char AppVersion[] = "AppVersion";
inline constexpr char AppExecutable[] = "AppExecutable";
inline constexpr char AppBundleInfo[] = "AppBundleInfo";
inline constexpr char Stage2InstallerInfo[] = "Stage2InstallerInfo";
// Carries the number of a ProdBranchType, so Beta goes out as 2.
inline constexpr char ProductBranch[] = "ProductBranch";
inline constexpr char GetFileInfo[] = "GetFileInfo";
inline constexpr char KeepAlive[] = "KeepAlive";
inline constexpr char CheckClientVersion[] = "CheckClientVersion";
inline constexpr char Login[] = "Login";

// The whole table, in its fixed order.
inline constexpr const char *all[] = {SUFKEY,        MVUPFW,        Request,       Response,
                                      Command,       API,           MUFWInfo,      MUFWError,
                                      CUID,          CVER,          COS,           Username,
                                      UserData,      Password,      ExitCode,      Reason,
                                      Platform,      FileInfoRoot,  AppUniqueId,   FileInfoType,
                                      FileName,      StartDate,     EndDate,       FileSize,
                                      MD5,           SHA1,          URL,           FileIsZipped,
                                      AppVersion,    AppExecutable, AppBundleInfo, Stage2InstallerInfo,
                                      ProductBranch, GetFileInfo,   KeepAlive,     CheckClientVersion,
                                      Login};

// Written by the base header into each message that keeps that header.
inline constexpr char apiVersion[] = "1.1";

} // namespace MUFW::XMLTAGS
