#pragma once
// The application object's record of the running entry-point call.
#include <afx.h>
#include <ConduitEntry.h>
#include <SyncMgr.h>

struct ConduitContext
{
    ConduitContext() : m_pCfgArgs(NULL), m_pSyncProps(NULL), m_pUserInfo(NULL)
    {
        memset(&m_request, 0, sizeof(m_request));
    }
    ~ConduitContext()
    {
        m_pCfgArgs = NULL;
        m_pSyncProps = NULL;
        delete m_pUserInfo;
        m_pUserInfo = NULL;
    }

    CString m_strConduitName;           // registered name of the conduit for its creator
    CString m_strPalmUserName;          // handheld user of the running call
    ConduitInfoRequest m_request;       // what CfgConduit asks GetConduitInfo
    CfgConduitArgs* m_pCfgArgs;         // borrowed for the running CfgConduit call
    HotSyncProperties* m_pSyncProps;    // borrowed for the running OpenConduit call
    SyncUserInfo* m_pUserInfo;          // owned: the user information of the last session

private:
    ConduitContext(const ConduitContext&);
    ConduitContext& operator=(const ConduitContext&);
};
