/*
 * Builds a masked image list from the bitmap that suits the client build; the caller owns the list
 * and must delete it.
 */
#include "ClientImages.h"

namespace
{
const int kInitialImages = 8;
}

CImageList* CreateClientImageList(DWORD dwClientBuild, UINT nBitmapId, UINT nOldBitmapId, int cx, int cy)
{
    CImageList* pImages = new CImageList;
    BOOL bMade = FALSE;
    if (dwClientBuild >= kNewImagesBuild)
    {
        CBitmap bitmap;
        // Add returns the index of the first new image, or -1 on failure, so 0 is a success.
        if (pImages->Create(cx, cy, ILC_COLOR8 | ILC_MASK, kInitialImages, 1) && bitmap.LoadBitmap(nBitmapId))
            bMade = pImages->Add(&bitmap, kImageMaskColour) >= 0;
    }
    else
        bMade = pImages->Create(nOldBitmapId, cx, 0, kImageMaskColour);
    if (!bMade)
    {
        delete pImages;
        return NULL;
    }
    pImages->SetBkColor(::GetSysColor(COLOR_WINDOW));
    return pImages;
}
