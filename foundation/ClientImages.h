// Image strips of the lists and trees that show GroupWise objects: client builds from
// kNewImagesBuild on get the 8-bit strip, older ones the old bitmap.
#pragma once

#include <afxcmn.h>

const DWORD kNewImagesBuild = 2085;
const COLORREF kImageMaskColour = RGB(0, 255, 0);

// A new image list of nBitmapId (or nOldBitmapId for an older client build), cx by cy
// pixels an image, over the window colour; NULL when the bitmap could not be made into one.
CImageList* CreateClientImageList(DWORD dwClientBuild, UINT nBitmapId, UINT nOldBitmapId, int cx, int cy = 16);
