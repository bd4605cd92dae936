// Synchronisation objects of the framework: the critical section that
// guards data shared between the user-interface thread and a worker.
#pragma once

#include <afx.h>

class CCriticalSection {
public:
    CCriticalSection();
    ~CCriticalSection();

    BOOL Lock();
    BOOL Unlock();

private:
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

    void* m_impl;
};

// Holds a lock for the lifetime of a scope, as CSingleLock with bInitialLock.
class CSingleLock {
public:
    explicit CSingleLock(CCriticalSection* pObject, BOOL bInitialLock = FALSE)
        : m_pObject(pObject), m_bAcquired(FALSE)
    {
        if (bInitialLock)
            Lock();
    }
    ~CSingleLock() { Unlock(); }

    BOOL Lock()
    {
        if (!m_bAcquired)
            m_bAcquired = m_pObject->Lock();
        return m_bAcquired;
    }
    BOOL Unlock()
    {
        if (m_bAcquired)
            m_bAcquired = !m_pObject->Unlock();
        return !m_bAcquired;
    }
    BOOL IsLocked() const { return m_bAcquired; }

private:
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;

    CCriticalSection* m_pObject;
    BOOL m_bAcquired;
};
