// qirTesterDlg.cpp: the main dialog.
#include "pch.h"
#include "framework.h"
#include "qirTester.h"
#include "qirTesterDlg.h"
#include "StationList.h"
#include "Discovery.h"

CqirTesterDlg::CqirTesterDlg(CWnd* pParent /*=nullptr*/)
	: CDialogEx(IDD_QIRTESTER_DIALOG, pParent)
	, m_strSend(_T(""))
	, m_strReply(_T(""))
	, m_strIp(_T(""))
	, m_strPort(_T(""))
	, m_strCom(_T(""))
	, m_strSlot(_T(""))
{
	m_hIcon = AfxGetApp()->LoadIcon(IDR_MAINFRAME);
}

// The icon is shared and stays loaded.
CqirTesterDlg::~CqirTesterDlg()
{
}

void CqirTesterDlg::DoDataExchange(CDataExchange* pDX)
{
	CDialogEx::DoDataExchange(pDX);
	DDX_Text(pDX, IDC_EDIT_SEND, m_strSend);
	DDV_MaxChars(pDX, m_strSend, 10240);
	DDX_Text(pDX, IDC_EDIT_REPLY, m_strReply);
	DDX_Text(pDX, IDC_EDIT_IP, m_strIp);
	DDV_MaxChars(pDX, m_strIp, 15);
	DDX_Text(pDX, IDC_EDIT_PORT, m_strPort);
	DDV_MaxChars(pDX, m_strPort, 5);
	DDX_Control(pDX, IDC_BUTTON_SEND, m_btnSend);
	DDX_Text(pDX, IDC_EDIT_COM, m_strCom);
	DDX_Text(pDX, IDC_EDIT_SLOT, m_strSlot);
	DDX_Control(pDX, IDC_COMBO_STATION, m_cbStation);
	DDX_Control(pDX, IDC_BUTTON_MOUNT, m_btnMount);
	DDX_Control(pDX, IDC_BUTTON_UNMOUNT, m_btnUnmount);
	DDX_Control(pDX, IDC_BUTTON_SEARCH, m_btnSearch);
}

BEGIN_MESSAGE_MAP(CqirTesterDlg, CDialogEx)
	ON_WM_PAINT()
	ON_WM_QUERYDRAGICON()
	ON_BN_CLICKED(IDOK, &CqirTesterDlg::OnBnClickedOk)
	ON_BN_CLICKED(IDC_BUTTON_SEND, &CqirTesterDlg::OnBnClickedSend)
	ON_BN_CLICKED(IDC_BUTTON_MOUNT, &CqirTesterDlg::OnBnClickedMount)
	ON_BN_CLICKED(IDC_BUTTON_UNMOUNT, &CqirTesterDlg::OnBnClickedUnmount)
	ON_CBN_SELCHANGE(IDC_COMBO_STATION, &CqirTesterDlg::OnCbnSelchangeStation)
	ON_CBN_DROPDOWN(IDC_COMBO_STATION, &CqirTesterDlg::OnCbnDropdownStation)
	ON_BN_CLICKED(IDC_BUTTON_SEARCH, &CqirTesterDlg::OnBnClickedSearch)
END_MESSAGE_MAP()

BOOL CqirTesterDlg::OnInitDialog()
{
	CDialogEx::OnInitDialog();

	// The station state is emptied before the discovery worker starts, so
	// that nothing of its run is appended to a list emptied afterwards.
	g_selectedStation.Empty();
	EmptyStationIds();

	// Discovery runs on a thread of its own; the thread object frees itself
	// when the run ends, and without a thread the dialog opens all the same.
	AfxBeginThread(DiscoveryThreadProc, NULL, THREAD_PRIORITY_NORMAL, 0, 0, NULL);

	// Window texts only: the members stay empty until the next reading.
	GetDlgItem(IDC_EDIT_IP)->SetWindowText(_T("127.0.0.1"));
	GetDlgItem(IDC_EDIT_PORT)->SetWindowText(_T("7790"));

	// One icon serves as the big and the small icon.
	SetIcon(m_hIcon, TRUE);
	SetIcon(m_hIcon, FALSE);

	return TRUE;  // the focus goes to the first tab stop
}

// Minimised, the dialog draws its icon centred in the client area.
void CqirTesterDlg::OnPaint()
{
	if (IsIconic())
	{
		CPaintDC dc(this);

		SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);

		int cxIcon = GetSystemMetrics(SM_CXICON);
		int cyIcon = GetSystemMetrics(SM_CYICON);
		CRect rect;
		GetClientRect(&rect);
		int x = (rect.Width() - cxIcon + 1) / 2;
		int y = (rect.Height() - cyIcon + 1) / 2;

		dc.DrawIcon(x, y, m_hIcon);
	}
	else
	{
		CDialogEx::OnPaint();
	}
}

// The image shown while the minimised dialog is dragged.
HCURSOR CqirTesterDlg::OnQueryDragIcon()
{
	return static_cast<HCURSOR>(m_hIcon);
}

void CqirTesterDlg::OnBnClickedOk()
{
	CDialogEx::OnOK();
}

// The list is about to drop down: the box is refilled from a copy of the
// station list and shows its first item, which is not yet a pick.
void CqirTesterDlg::OnCbnDropdownStation()
{
	CStringArray ids;
	CopyStationIds(ids);

	m_cbStation.ResetContent();
	for (INT_PTR i = 0; i < ids.GetSize(); i++)
	{
		m_cbStation.AddString(ids[i]);
	}
	m_cbStation.SetCurSel(0);
}

// The operator picked an item: it becomes the selected station.
void CqirTesterDlg::OnCbnSelchangeStation()
{
	int nSel = m_cbStation.GetCurSel();
	if (nSel == CB_ERR)
	{
		return;
	}
	m_cbStation.GetLBText(nSel, g_selectedStation);
}
