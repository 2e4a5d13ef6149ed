// afxlite: the non-template collections, as instances of the templates.
#ifndef AFXLITE_AFXCOLL_H
#define AFXLITE_AFXCOLL_H

#include "afx.h"
#include "afxtempl.h"

// Stamps out the named array, list and map classes as thin subclasses of CArray, CList and CMap,
// so storage and behaviour come from the templates. Each macro expansion adds only the BASE_
// typedefs and a constructor. List and map constructors hand a block size, 10 by default, to the
// template; arrays take none. The macros are undefined at the end so they don't leak into
// including files.
#define AFXLITE_ARRAY_CLASS(name, type, argType) \
    class name : public CArray<type, argType> { \
    public: \
        typedef type BASE_TYPE; \
        typedef argType BASE_ARG_TYPE; \
        name() {} \
    };

// The second argument is the stored type, the third the type callers pass: CStringArray keeps
// CString objects but takes LPCTSTR. CObArray stores bare pointers, so destroying an element
// doesn't delete the CObject it points to.
AFXLITE_ARRAY_CLASS(CByteArray, BYTE, BYTE)
AFXLITE_ARRAY_CLASS(CWordArray, WORD, WORD)
AFXLITE_ARRAY_CLASS(CDWordArray, DWORD, DWORD)
AFXLITE_ARRAY_CLASS(CUIntArray, UINT, UINT)
AFXLITE_ARRAY_CLASS(CPtrArray, void*, void*)
AFXLITE_ARRAY_CLASS(CObArray, CObject*, CObject*)
AFXLITE_ARRAY_CLASS(CStringArray, CString, LPCTSTR)

#define AFXLITE_LIST_CLASS(name, type, argType) \
    class name : public CList<type, argType> { \
    public: \
        typedef type BASE_TYPE; \
        typedef argType BASE_ARG_TYPE; \
        explicit name(int nBlockSize = 10) : CList<type, argType>(nBlockSize) {} \
    };

AFXLITE_LIST_CLASS(CPtrList, void*, void*)
AFXLITE_LIST_CLASS(CObList, CObject*, CObject*)
AFXLITE_LIST_CLASS(CStringList, CString, LPCTSTR)

#define AFXLITE_MAP_CLASS(name, key, argKey, value, argValue) \
    class name : public CMap<key, argKey, value, argValue> { \
    public: \
        typedef key BASE_KEY; \
        typedef argKey BASE_ARG_KEY; \
        typedef value BASE_VALUE; \
        typedef argValue BASE_ARG_VALUE; \
        explicit name(int nBlockSize = 10) : CMap<key, argKey, value, argValue>(nBlockSize) {} \
    };

AFXLITE_MAP_CLASS(CMapWordToPtr, WORD, WORD, void*, void*)
AFXLITE_MAP_CLASS(CMapPtrToWord, void*, void*, WORD, WORD)
AFXLITE_MAP_CLASS(CMapPtrToPtr, void*, void*, void*, void*)
AFXLITE_MAP_CLASS(CMapWordToOb, WORD, WORD, CObject*, CObject*)
AFXLITE_MAP_CLASS(CMapStringToPtr, CString, LPCTSTR, void*, void*)
AFXLITE_MAP_CLASS(CMapStringToOb, CString, LPCTSTR, CObject*, CObject*)
AFXLITE_MAP_CLASS(CMapStringToString, CString, LPCTSTR, CString, LPCTSTR)

#undef AFXLITE_ARRAY_CLASS
#undef AFXLITE_LIST_CLASS
#undef AFXLITE_MAP_CLASS

#endif
