/*
 * Keeps the four check states of the tree consistent when one item changes. SetCheckState writes
 * the item's descendants first, then the item, and then lets UpdateParents carry the change
 * upwards. A parent is judged by its direct children alone, because the two partly states already
 * tell of marks deeper down. The mouse and keyboard handlers share this path and then tell the
 * parent window; a direct call of SetCheckState tells nobody.
 */
#include "CheckTreeCtrl.h"

#include <AppServices.h>

BEGIN_MESSAGE_MAP(CCheckTreeCtrl, CTreeCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CCheckTreeCtrl::CCheckTreeCtrl() : m_pStateImages(NULL), m_bChecksEnabled(FALSE)
{
}

CCheckTreeCtrl::~CCheckTreeCtrl()
{
    delete m_pStateImages;
}

int CCheckTreeCtrl::GetCheckIndex(HTREEITEM hItem) const
{
    // The state image index sits in bits 12 to 15 of the item state, so 0x2000 shifts down to 2,
    // eCheckOn.
    return (int)(GetItemState(hItem, TVIS_STATEIMAGEMASK) >> 12);
}

void CCheckTreeCtrl::SetIndex(HTREEITEM hItem, int nIndex)
{
    SetItemState(hItem, INDEXTOSTATEIMAGEMASK(nIndex), TVIS_STATEIMAGEMASK);
}

BOOL CCheckTreeCtrl::IsChecked(HTREEITEM hItem) const
{
    int nIndex = GetCheckIndex(hItem);
    return nIndex == eCheckOn || nIndex == eCheckOnPartly;
}

HTREEITEM CCheckTreeCtrl::InsertCheckItem(LPCTSTR pszText, HTREEITEM hParent, LPARAM lParam, BOOL bChildren,
                                          HTREEITEM hInsertAfter, int nImage, int nSelectedImage)
{
    TVINSERTSTRUCTA insert = {};
    insert.hParent = hParent;
    insert.hInsertAfter = hInsertAfter;
    insert.item.mask = TVIF_TEXT | TVIF_STATE | TVIF_PARAM | TVIF_CHILDREN;
    if (nImage >= 0)
    {
        insert.item.mask |= TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        insert.item.iImage = nImage;
        insert.item.iSelectedImage = nSelectedImage;
    }
    insert.item.pszText = const_cast<LPSTR>(pszText);
    // Index 0 would show no state image and leave nothing for a click to hit.
    insert.item.state = INDEXTOSTATEIMAGEMASK(eCheckOff);
    insert.item.stateMask = TVIS_STATEIMAGEMASK;
    insert.item.lParam = lParam;
    insert.item.cChildren = bChildren ? 1 : 0;
    return InsertItem(&insert);
}

BOOL CCheckTreeCtrl::SetSubtreeState(HTREEITEM hItem, BOOL bUncheck, BOOL bSkip)
{
    // When an expanded item is toggled, its children keep their own states.
    if (bSkip)
        return TRUE;
    for (HTREEITEM hChild = GetChildItem(hItem); hChild != NULL; hChild = GetNextSiblingItem(hChild))
    {
        SetIndex(hChild, bUncheck ? eCheckOff : eCheckOn);
        SetSubtreeState(hChild, bUncheck, FALSE);
    }
    return TRUE;
}

BOOL CCheckTreeCtrl::HasMarkedChild(HTREEITEM hItem) const
{
    for (HTREEITEM hChild = GetChildItem(hItem); hChild != NULL; hChild = GetNextSiblingItem(hChild))
    {
        int nIndex = GetCheckIndex(hChild);
        if (nIndex == eCheckOn || nIndex == eCheckOffPartly || nIndex == eCheckOnPartly)
            return TRUE;
    }
    return FALSE;
}

BOOL CCheckTreeCtrl::ApplyParentRule(HTREEITEM hParent, BOOL bUncheck)
{
    int nIndex = GetCheckIndex(hParent);
    if (!bUncheck)
    {
        // The items above already count a checked ancestor as marked, so the walk can stop here.
        if (nIndex == eCheckOn)
        {
            SetIndex(hParent, eCheckOnPartly);
            return FALSE;
        }
        if (nIndex != eCheckOffPartly && nIndex != eCheckOnPartly)
            SetIndex(hParent, eCheckOffPartly);
        return TRUE;
    }
    // Another marked child keeps this ancestor and those above it as they are.
    if (HasMarkedChild(hParent))
        return FALSE;
    if (nIndex == eCheckOn)
        return FALSE;
    // The ancestor loses its partly mark but is still checked itself, so nothing changes higher
    // up.
    if (nIndex == eCheckOnPartly)
    {
        SetIndex(hParent, eCheckOn);
        return FALSE;
    }
    SetIndex(hParent, eCheckOff);
    return TRUE;
}

void CCheckTreeCtrl::UpdateParents(HTREEITEM hItem, BOOL bUncheck)
{
    PumpMessages(NULL);
    HTREEITEM hCurrent = GetParentItem(hItem);
    while (hCurrent != NULL && ApplyParentRule(hCurrent, bUncheck))
    {
        HTREEITEM hGrand = GetParentItem(hCurrent);
        if (hGrand == NULL)
            return;
        // This call starts above hGrand, and the loop then handles hGrand itself. An ancestor may
        // be visited more than once; the rule leaves the same state on a repeat.
        UpdateParents(hGrand, bUncheck);
        hCurrent = hGrand;
    }
}

BOOL CCheckTreeCtrl::SetCheckState(HTREEITEM hItem, int nAction)
{
    if (hItem == NULL || !m_bChecksEnabled)
        return FALSE;
    BOOL bExpanded = (GetItemState(hItem, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    switch (nAction)
    {
    case eCheckActionCheck:
        SetSubtreeState(hItem, FALSE, FALSE);
        SetIndex(hItem, eCheckOn);
        UpdateParents(hItem, FALSE);
        break;
    case eCheckActionUncheck:
        SetSubtreeState(hItem, TRUE, FALSE);
        SetIndex(hItem, eCheckOff);
        // The parent rule reads this item's index through HasMarkedChild, so the new index must be
        // set first.
        UpdateParents(hItem, TRUE);
        break;
    case eCheckActionToggle:
        switch (GetCheckIndex(hItem))
        {
        case eCheckOff:
            SetSubtreeState(hItem, FALSE, bExpanded);
            SetIndex(hItem, eCheckOn);
            UpdateParents(hItem, FALSE);
            break;
        case eCheckOn:
        case eCheckOnPartly:
            SetSubtreeState(hItem, TRUE, bExpanded);
            // The children must be written before this test. An expanded item with a marked child
            // goes from eCheckOnPartly to eCheckOffPartly; a collapsed one has just had its
            // subtree cleared and becomes eCheckOff.
            SetIndex(hItem, bExpanded && HasMarkedChild(hItem) ? eCheckOffPartly : eCheckOff);
            UpdateParents(hItem, TRUE);
            break;
        case eCheckOffPartly:
            SetSubtreeState(hItem, FALSE, bExpanded);
            SetIndex(hItem, bExpanded ? eCheckOnPartly : eCheckOn);
            UpdateParents(hItem, FALSE);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return TRUE;
}

void CCheckTreeCtrl::Notify(HTREEITEM hItem)
{
    CWnd* pParent = GetParent();
    if (pParent != NULL)
        pParent->SendMessage(kCheckTreeChanged, (WPARAM)hItem, (LPARAM)this);
}

void CCheckTreeCtrl::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (m_bChecksEnabled)
    {
        UINT nHitFlags = 0;
        HTREEITEM hItem = HitTest(point, &nHitFlags);
        if (nHitFlags & TVHT_ONITEMSTATEICON)
        {
            SetCheckState(hItem, eCheckActionToggle);
            Notify(hItem);
            return;
        }
    }
    CTreeCtrl::OnLButtonDown(nFlags, point);
}

void CCheckTreeCtrl::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_bChecksEnabled && nChar == VK_SPACE)
    {
        // With no caret item, SetCheckState refuses the NULL, but the notice still goes out with a
        // NULL item.
        HTREEITEM hItem = GetNextItem(NULL, TVGN_CARET);
        SetCheckState(hItem, eCheckActionToggle);
        Notify(hItem);
        return;
    }
    CTreeCtrl::OnKeyDown(nChar, nRepCnt, nFlags);
}
