// Fixtures of the GroupWise object layer's tests: a mailbox folder per test, the real
// stand-in server reached through COM activation, the layer's message boxes captured,
// and a check that every server object is released at the end of each test.
#pragma once
#include "GWSession.h"
#include "GWAccount.h"
#include "GWStandIn.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace gwtest {

using json = nlohmann::json;

// The boxes that the layer would have shown, in order.
struct CapturedBox {
    std::string text;
    UINT type;
};
std::vector<CapturedBox>& Boxes();
// The texts of the captured boxes, and the boxes forgotten.
std::vector<std::string> TakeBoxTexts();

// HKEY_LOCAL_MACHINE redirected for this process to a scratch key, holding the client
// build that the session reads (none when bSet is false).
class ScopedClientBuild {
public:
    ScopedClientBuild(const char* pszBuild);
    ~ScopedClientBuild();

private:
    HKEY m_hKey = nullptr;
    std::string m_strKey;
};

class GroupWiseTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static json SampleMailbox(const std::string& user = "jdoe");
    void WriteMailbox(const json& doc, const std::string& user = "jdoe");
    std::string CommandLine() const { return "/pc-" + m_strFolder; }

    // A started session with the engine's requirements (2.0, build 1414).
    CGWSession* NewSession();
    // A started and logged-in session; null (after a failed expectation) when it fails.
    CGWSession* LoginSession(const std::string& user = "jdoe", const std::string& password = "");
    CGWAccount* Account() const { return m_pSession ? m_pSession->m_pAccount : nullptr; }
    void EndSession();

    std::string m_strFolder;
    CGWSession* m_pSession = nullptr;
    long m_nLiveAtStart = 0;
};

} // namespace gwtest
