// The application and window framework: command targets with message maps,
// the application object, windows, dialogs, controls, data exchange, device
// contexts and message boxes. Windows are Qt widgets underneath (platform/ui);
// nothing of Qt shows here.
#pragma once

#include <afx.h>
#include <winuser.h>

class CCmdTarget;
class CWnd;
class CDataExchange;

namespace qivui {
class DialogWindow;
}

/////////////////////////////////////////////////////////////////////////////
// Geometry

class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

/////////////////////////////////////////////////////////////////////////////
// Message maps

typedef void (CCmdTarget::*AFX_PMSG)();

// The handler's signature, so that the dispatcher can call it rightly.
enum AfxSig : UINT_PTR {
    AfxSig_end = 0,
    AfxSig_vv,  // void (void)
    AfxSig_hv,  // HCURSOR / HICON (void)
};

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;
    UINT nCode;    // notification code of WM_COMMAND entries
    UINT nID;      // first control or command identifier
    UINT nLastID;  // last one of the range
    UINT_PTR nSig;
    AFX_PMSG pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (PASCAL* pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

#define CN_COMMAND 0

// Handlers of other signatures are stored as AFX_PMSG and cast back to
// their own type, by nSig, before they are called.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wcast-function-type"
template <class F>
inline AFX_PMSG AfxStoreHandler(F pfn)
{
    return reinterpret_cast<AFX_PMSG>(pfn);
}
template <class F>
inline F AfxHandlerAs(AFX_PMSG pfn)
{
    return reinterpret_cast<F>(pfn);
}
#pragma GCC diagnostic pop

#define DECLARE_MESSAGE_MAP() \
protected: \
    static const AFX_MSGMAP* PASCAL GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass) \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* PASCAL theClass::GetThisMessageMap() \
    { \
        using ThisClass [[maybe_unused]] = theClass; \
        using TheBaseClass = baseClass; \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP() \
            {0, 0, 0, 0, AfxSig_end, nullptr}}; \
        static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
        return &messageMap; \
    }

#define ON_CONTROL(wNotifyCode, id, memberFxn) \
    {WM_COMMAND, static_cast<UINT>(wNotifyCode), static_cast<UINT>(static_cast<WORD>(id)), \
     static_cast<UINT>(static_cast<WORD>(id)), AfxSig_vv, static_cast<AFX_PMSG>(memberFxn)},
#define ON_COMMAND(id, memberFxn) ON_CONTROL(CN_COMMAND, id, memberFxn)
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_WM_PAINT() \
    {WM_PAINT, 0, 0, 0, AfxSig_vv, static_cast<AFX_PMSG>(static_cast<void (CWnd::*)()>(&ThisClass::OnPaint))},
#define ON_WM_QUERYDRAGICON() \
    {WM_QUERYDRAGICON, 0, 0, 0, AfxSig_hv, \
     AfxStoreHandler(static_cast<HCURSOR (CWnd::*)()>(&ThisClass::OnQueryDragIcon))},

// Framework command identifiers
#ifndef ID_HELP
#define ID_HELP 0xE146
#endif

/////////////////////////////////////////////////////////////////////////////
// Command targets

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;
    // Routes a command or control notification through the message maps;
    // TRUE when a handler took it.
    virtual BOOL OnCmdMsg(UINT nID, int nCode);

protected:
    static const AFX_MSGMAP* PASCAL GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
    // The first entry for the message, walking from this class's map to its bases.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT nMessage, UINT nCode, UINT nID) const;
};

/////////////////////////////////////////////////////////////////////////////
// Threads and the application

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread() = default;
    CWnd* m_pMainWnd = nullptr;

    virtual BOOL InitInstance();
    // The message loop; returns the exit code.
    virtual int Run();
    virtual int ExitInstance();
};

#define AFX_RESTART_MANAGER_SUPPORT_RESTART 0x01

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    // With no name, the application is named after the executable's file
    // name without its extension.
    explicit CWinApp(LPCTSTR lpszAppName = NULL);
    ~CWinApp() override;

    LPCTSTR m_pszAppName = nullptr;
    LPCTSTR m_pszExeName = nullptr;
    LPCTSTR m_pszRegistryKey = nullptr;
    DWORD m_dwRestartManagerSupportFlags = 0;

    BOOL InitInstance() override;
    int ExitInstance() override;

    // Icon group of the program's resources at the system's large-icon size;
    // the icon is shared and stays valid for the process.
    HICON LoadIcon(UINT nIDResource) const;
    HICON LoadIcon(LPCTSTR lpszResourceName) const;

    afx_msg void OnHelp();

protected:
    // Only names the settings key; nothing is ever stored under it.
    void SetRegistryKey(LPCTSTR lpszRegistryKey);

    DECLARE_MESSAGE_MAP()

private:
    CString m_strAppName;
    CString m_strExeName;
    CString m_strRegistryKey;
};

CWinApp* AFXAPI AfxGetApp();
CWnd* AFXAPI AfxGetMainWnd();
LPCTSTR AFXAPI AfxGetAppName();

/////////////////////////////////////////////////////////////////////////////
// Windows

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd() = default;
    ~CWnd() override;

    HWND m_hWnd = nullptr;

    HWND GetSafeHwnd() const { return m_hWnd; }
    // The framework's object of a window: the one attached to it, else a
    // temporary one that lives as long as the window.
    static CWnd* PASCAL FromHandle(HWND hWnd);
    BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
    HWND Detach();

    CWnd* GetDlgItem(int nID) const;
    int GetDlgCtrlID() const;
    DWORD GetStyle() const;

    // Window texts are ANSI (code page 936) here and Unicode in the widget.
    void SetWindowText(LPCTSTR lpszString);
    void GetWindowText(CString& rString) const;
    int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
    int GetWindowTextLength() const;

    BOOL EnableWindow(BOOL bEnable = TRUE);
    BOOL IsWindowEnabled() const;
    CWnd* SetFocus();
    static CWnd* PASCAL GetFocus();

    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    HICON GetIcon(BOOL bBigIcon) const;
    BOOL IsIconic() const;
    void GetClientRect(LPRECT lpRect) const;

    // Synchronous: through the message map, else the default processing.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
    // Owned by this window, which is disabled while the box is up; a null
    // caption means the application's name.
    int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = NULL, UINT nType = MB_OK);

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual void DoDataExchange(CDataExchange* pDX);

protected:
    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();

    DECLARE_MESSAGE_MAP()
};

/////////////////////////////////////////////////////////////////////////////
// Dialogs

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = NULL);
    ~CDialog() override;

    // Creates the dialog from its template and runs it modally: the value
    // given to EndDialog, or -1 when the dialog could not be created.
    virtual INT_PTR DoModal();
    void EndDialog(int nResult);
    // Returning TRUE gives the focus to the first tab stop.
    virtual BOOL OnInitDialog();

    BOOL OnCmdMsg(UINT nID, int nCode) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    UINT m_nIDHelp = 0;

protected:
    // Reads the fields (UpdateData(TRUE)) and ends with IDOK when that succeeds.
    virtual void OnOK();
    virtual void OnCancel();

    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;

    DECLARE_MESSAGE_MAP()

private:
    friend class qivui::DialogWindow;
    qivui::DialogWindow* m_pDlgWindow = nullptr;
};

/////////////////////////////////////////////////////////////////////////////
// Controls

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    CButton() = default;
};

class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    CComboBox() = default;

    int GetCount() const;
    int GetCurSel() const;
    // -1 clears the selection; returns CB_ERR for -1 or an index out of range.
    int SetCurSel(int nSelect);
    // The index of the new item (in sorted place when the box sorts).
    int AddString(LPCTSTR lpszString);
    void ResetContent();
    void GetLBText(int nIndex, CString& rString) const;
    int GetLBText(int nIndex, LPTSTR lpszText) const;
    int GetLBTextLen(int nIndex) const;
};

/////////////////////////////////////////////////////////////////////////////
// Data exchange

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;

    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Ends the exchange as failed: the focus goes to the last control (its
    // text selected when it is an edit), and the later steps do nothing.
    void Fail();
    BOOL HasFailed() const { return m_bFailed; }

private:
    BOOL m_bFailed = FALSE;
};

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
// Reading: a text longer than nChars bytes fails the exchange after the
// framework's message; writing: limits what the operator can enter.
void AFXAPI DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);

/////////////////////////////////////////////////////////////////////////////
// Device contexts

class CDC : public CObject {
    DECLARE_DYNAMIC(CDC)
public:
    CDC() = default;
    HDC m_hDC = nullptr;

    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    BOOL DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
};

// Paints the window: inside its paint event onto the window, otherwise onto
// an image that is thrown away.
class CPaintDC : public CDC {
    DECLARE_DYNAMIC(CPaintDC)
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;

protected:
    HWND m_hWnd;
};

/////////////////////////////////////////////////////////////////////////////
// Message boxes of the framework: captioned with the application's name and
// owned by the active dialog or the main window; with no icon asked for,
// the exclamation icon (question for Yes/No boxes).

int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));

/////////////////////////////////////////////////////////////////////////////
// Worker threads (platform/threads)

typedef UINT (*AFX_THREADPROC)(LPVOID);

#ifndef THREAD_PRIORITY_NORMAL
#define THREAD_PRIORITY_IDLE (-15)
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15
#endif

#ifndef CREATE_SUSPENDED
#define CREATE_SUSPENDED 0x00000004
#endif

#ifndef _SECURITY_ATTRIBUTES_DEFINED
#define _SECURITY_ATTRIBUTES_DEFINED
struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};
typedef SECURITY_ATTRIBUTES* LPSECURITY_ATTRIBUTES;
#endif

// Starts pfnThreadProc(pParam) on a thread of its own and returns its thread
// object, which frees itself when the procedure returns; the caller must not
// use it after that. NULL when no thread could be made. Linux threads of
// ordinary processes share one priority, so nPriority is taken and not
// applied; security attributes have no meaning here. CREATE_SUSPENDED is
// refused (NULL): nothing could resume the thread.
CWinThread* AFXAPI AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam,
                                  int nPriority = THREAD_PRIORITY_NORMAL, UINT nStackSize = 0,
                                  DWORD dwCreateFlags = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = NULL);
