#pragma once
// Items of the "GroupWise Client" scenarios: a mailbox file made and read as JSON, and the
// message records of "KWMsgDB" built and read byte by byte, apart from the client library's
// own codec.
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace e2e
{
using json = nlohmann::json;

// A handheld time: seconds since 1904-01-01 00:00:00 of a local "YYYY-MM-DD HH:MM:SS".
uint32_t HandheldTime(const std::string& local);
// The same time as the local clock of this machine reads now.
uint32_t HandheldNow();

// A recipient entry of a record.
struct RecipientEntry
{
    int nKind;
    int nValue;
    std::string strText1, strText2;
};

// One message record as the handheld holds it; the fields the tests set or expect.
struct MessageRecord
{
    int nItemType = 1;
    uint32_t dwItemFlags = 0;
    int nAction = 0;
    int nPlacement = 1;
    uint32_t dwModifiedTime = 0;
    uint32_t dwItemDate = 0;
    uint32_t dwPosition = 0;
    uint32_t dwMessageDate = 0;
    uint32_t dwWrittenTime = 0;
    int nValue29 = 0, nValue22 = 0, nValue24 = 0, nValue38 = 0, nValue35 = 0;
    std::string strKey, strSenderText, strSubject, strText, strFolderKey;
    bool bSender = false;
    RecipientEntry sender;
    std::vector<RecipientEntry> recipients;
    // The sub-record of tasks (2), appointments (3) and notes (4).
    int nValue = 0;      // task Value75, appointment Value93
    int nLetter = 0;     // task Letter73
    uint32_t dwDate1 = 0, dwDate2 = 0, dwDate3 = 0;
    std::string strSubText; // appointment text
    std::string strOperationText;

    std::string Pack() const;
    // False for a record that is not a well-formed message record.
    bool Unpack(const std::string& bytes);
};

// The bytes with the fields that the clock and the sort write (times, position) zeroed.
std::string WithoutTimes(const std::string& bytes);

struct HandheldRecord
{
    DWORD dwId;
    std::string bytes;
};

// The message records of "KWMsgDB" (first byte 1), in index order.
std::vector<HandheldRecord> MessageRecords(const std::string& handheldDir);
// Every record of "KWMsgDB" passed through the change (which may empty it: deleted), in
// place under its id, and the added records after them.
void ChangeMessageRecords(const std::string& handheldDir, const std::function<void(std::string&)>& change,
                          const std::vector<std::string>& added = {});

json ReadJson(const std::string& path);
void WriteJson(const std::string& path, const json& doc);
// Every item of the mailbox, in its folders and in the trash.
std::vector<json*> AllItems(json& doc);
json* ItemBySubject(json& doc, const std::string& subject);
size_t CountSubject(json& doc, const std::string& subject);
}
