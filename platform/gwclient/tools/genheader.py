#!/usr/bin/env python3
"""Writes include/GWObjects.h from the interface table below.

Each interface lists its own methods by vtable position (IUnknown holds 0-2).
Positions not listed become placeholders that the server answers with E_NOTIMPL.
"""
import os, re

OBJ = "IUnknown** ppObj"

# name, iid, base, last own position, {position: declaration}
IFACES = [
 ("IGWApplication", "FBFB4A00-57F8-11D0-9DEB-00805F0E694C", "IUnknown", 18, {
   7: "get_APIMajor(long* pMajor)",
   8: "get_APIMinor(long* pMinor)",
   13: "Login(VARIANT userId, VARIANT commandLine, VARIANT password, VARIANT promptMode, VARIANT extra, " + OBJ + ")",
   18: "MultiLogin(BSTR userId, VARIANT commandLine, VARIANT password, VARIANT promptMode, VARIANT extra, " + OBJ + ")",
 }),
 ("IGWApplication2", "3542AAAC-77B4-43E2-BAAC-2B03E811888F", "IGWApplication", 18, {}),
 ("IGWAccount", "A293EB40-9C30-11CF-8C91-00805F6C4BEF", "IUnknown", 36, {
   4: "get_AddressBooks(" + OBJ + ")",
   5: "get_Folders(" + OBJ + ")",
   6: "get_AllMessages(" + OBJ + ")",
   8: "get_Cabinet(" + OBJ + ")",
   9: "get_Calendar(" + OBJ + ")",
   16: "get_Filters(" + OBJ + ")",
   18: "get_MailBox(" + OBJ + ")",
   20: "get_Owner(" + OBJ + ")",
   22: "get_PathToPostOffice(BSTR* pText)",
   23: "get_Flag23(VARIANT_BOOL* pFlag)",
   24: "get_Flag24(VARIANT_BOOL* pFlag)",
   25: "get_RootFolder(" + OBJ + ")",
   27: "get_TCPIPAddress(BSTR* pText)",
   28: "get_TCPIPPort(ULONG* pPort)",
   29: "get_Trash(" + OBJ + ")",
   30: "get_WorkFolder(" + OBJ + ")",
   33: "CreateQuery(" + OBJ + ")",
   35: "GetMessage(BSTR messageId, " + OBJ + ")",
   36: "Refresh()",
 }),
 ("IGWAccount2", "F61EC4C6-BD82-11D0-B334-00805F36A375", "IGWAccount", 36, {}),
 ("IGWAccount3", "F61EC4C8-BD82-11D0-B334-00805F36A375", "IGWAccount2", 36, {}),
 ("IGWAccount4", "E02630D1-9E54-4C93-9D4B-25439D2D0E5B", "IGWAccount3", 36, {}),
 ("IGWAddress", "B9C2AD00-03DE-11CF-B049-00805F88E602", "IUnknown", 9, {
   3: "get_DisplayName(BSTR* pText)",
   4: "put_DisplayName(BSTR text)",
   5: "get_EMailAddress(BSTR* pText)",
   6: "put_EMailAddress(BSTR text)",
   7: "get_EMailType(BSTR* pText)",
   9: "get_ObjType(long* pKind)",
 }),
 ("IGWAddresses", "1A597A60-45E6-11CF-97F6-00608CE82F4D", "IUnknown", 8, {
   4: "Item(VARIANT index, " + OBJ + ")",
   8: "get_Count(long* pCount)",
 }),
 ("IGWAddressBookEntry", "52302500-0D52-11CF-B049-00805F88E602", "IGWAddress", 14, {
   13: "Delete()",
   14: "get_Fields(" + OBJ + ")",
 }),
 ("IGWAddressBookEntry3", "E31BE010-C893-11D0-B343-00805F36A375", "IGWAddressBookEntry", 18, {
   18: "get_ChangeCount(long* pCount)",
 }),
 ("IGWAddressBookEntries", "1C199FC0-03E1-11CF-B049-00805F88E602", "IUnknown", 6, {
   3: "Item(VARIANT indexOrAddress, " + OBJ + ")",
   4: "Add(VARIANT name, VARIANT address, VARIANT addressType, VARIANT objType, " + OBJ + ")",
   5: "Find(BSTR formula, " + OBJ + ")",
   6: "get_Count(long* pCount)",
 }),
 ("IGWAddressBook", "4A1E6840-03E3-11CF-B049-00805F88E602", "IUnknown", 9, {
   4: "get_Name(BSTR* pText)",
   6: "get_BookType(long* pKind)",
   7: "get_Long7(long* pValue)",
   8: "get_AddressBookEntries(" + OBJ + ")",
   9: "get_FieldDefinitions(" + OBJ + ")",
 }),
 ("IGWAddressBook3", "366DD0AE-4989-11D1-8B4A-00805FC14033", "IGWAddressBook", 16, {
   16: "Refresh()",
 }),
 ("IGWAddressBooks", "7B022A40-03E4-11CF-B049-00805F88E602", "IUnknown", 5, {
   3: "Item(VARIANT indexOrName, " + OBJ + ")",
   4: "Add(BSTR name, " + OBJ + ")",
   5: "get_Count(long* pCount)",
 }),
 ("IGWAddressBooks3", "366DD0AF-4989-11D1-8B4A-00805FC14033", "IGWAddressBooks", 5, {}),
 ("IGWField", "70238C20-03DC-11CF-B049-00805F88E602", "IUnknown", 8, {
   3: "get_Name(BSTR* pText)",
   4: "get_Value(VARIANT* pValue)",
   5: "put_Value(VARIANT value)",
   8: "ClearValue()",
 }),
 ("IGWField3", "67242E70-C0AF-11D0-B337-00805F36A375", "IGWField", 8, {}),
 ("IGWFields", "8D4791C0-03DC-11CF-B049-00805F88E602", "IUnknown", 5, {
   3: "Item(VARIANT name, VARIANT fieldType, " + OBJ + ")",
   4: "Add(BSTR name, long fieldType, VARIANT value, " + OBJ + ")",
   5: "get_Count(long* pCount)",
 }),
 ("IGWFieldDefinition", "F33835A0-2030-11CF-972B-00608C85E0F4", "IUnknown", 4, {
   3: "get_Name(BSTR* pText)",
   4: "get_FieldType(long* pType)",
 }),
 ("IGWFieldDefinition3", "67242E73-C0AF-11D0-B337-00805F36A375", "IGWFieldDefinition", 4, {}),
 ("IGWFieldDefinitions", "F33835A3-2030-11CF-972B-00608C85E0F4", "IUnknown", 5, {
   3: "Add(BSTR name, long fieldType, " + OBJ + ")",
   4: "Item(VARIANT indexOrName, VARIANT fieldType, " + OBJ + ")",
   5: "get_Count(long* pCount)",
 }),
 ("IGWFilter", "6CC58240-184F-11CF-AA9E-00608CBB87CE", "IUnknown", 11, {
   6: "get_Name(BSTR* pText)",
   8: "get_Expression(BSTR* pText)",
   11: "get_DisplayText(BSTR* pText)",
 }),
 ("IGWFilters", "95461E60-348C-11CF-AFA5-00608C79BC42", "IUnknown", 6, {
   3: "Item(VARIANT index, " + OBJ + ")",
   5: "Refresh()",
   6: "get_Count(long* pCount)",
 }),
 ("IGWFolder", "4A70F280-A98E-11CF-8C91-00805F6C4BEF", "IUnknown", 23, {
   5: "RefreshSubFolders()",
   10: "get_FolderID(BSTR* pText)",
   12: "get_SubFolders(" + OBJ + ")",
   13: "get_Messages(" + OBJ + ")",
   14: "get_Name(BSTR* pText)",
   16: "get_FolderType(long* pType)",
   19: "get_ParentFolder(" + OBJ + ")",
   22: "get_Long22(long* pValue)",
   23: "get_Flag23(VARIANT_BOOL* pFlag)",
 }),
 ("IGWFolder3", "4EB9D082-0A80-11D1-B38B-00805F36A375", "IGWFolder", 23, {}),
 ("IGWFolders", "C40BC220-AE2D-11CF-8C91-00805F6C4BEF", "IUnknown", 7, {
   3: "Add(VARIANT name, VARIANT displayName, " + OBJ + ")",
   4: "Item(VARIANT indexOrFolderId, " + OBJ + ")",
   5: "ItemByName(VARIANT name, " + OBJ + ")",
   7: "get_Count(long* pCount)",
 }),
 ("IGWFormattedText", "7D2265F6-E158-11CE-87EB-00805FB4B2BE", "IUnknown", 6, {
   5: "get_PlainText(BSTR* pText)",
   6: "put_PlainText(BSTR text)",
 }),
 ("IGWFormattedText3", "4B383D40-411F-11D2-B4F5-00805F36A375", "IGWFormattedText", 6, {}),
 ("IGWMessage", "7D2376E0-E158-11CE-87EB-00805FB4B2BE", "IUnknown", 55, {
   5: "get_BodyText(" + OBJ + ")",
   6: "get_Long6(long* pValue)",
   7: "get_ClassName(BSTR* pText)",
   8: "put_ClassName(BSTR text)",
   11: "get_Date11(DATE* pDate)",
   12: "get_Flag12(VARIANT_BOOL* pFlag)",
   14: "get_EnclosingFolders(" + OBJ + ")",
   16: "get_Fields(" + OBJ + ")",
   17: "get_Text17(BSTR* pText)",
   18: "put_Text17(BSTR text)",
   19: "get_Flag19(VARIANT_BOOL* pFlag)",
   20: "put_Flag19(VARIANT_BOOL flag)",
   21: "get_MessageID(BSTR* pText)",
   22: "get_Long22(long* pValue)",
   23: "put_Long22(long value)",
   24: "get_Long24(long* pValue)",
   25: "put_Long24(long value)",
   26: "get_Flag26(VARIANT_BOOL* pFlag)",
   27: "put_Flag26(VARIANT_BOOL flag)",
   29: "get_Long29(long* pValue)",
   30: "put_Long29(long value)",
   31: "get_Flag31(VARIANT_BOOL* pFlag)",
   32: "put_Flag31(VARIANT_BOOL flag)",
   33: "get_Recipients(" + OBJ + ")",
   35: "get_Long35(long* pValue)",
   36: "put_Long35(long value)",
   38: "get_Long38(long* pValue)",
   39: "put_Long38(long value)",
   41: "get_Flag41(VARIANT_BOOL* pFlag)",
   43: "get_Flag43(VARIANT_BOOL* pFlag)",
   44: "get_Sender(" + OBJ + ")",
   45: "get_Subject(" + OBJ + ")",
   50: "Delete()",
   52: "Commit()",
   54: "Invoke54()",
   55: "Send(" + OBJ + ")",
 }),
 ("IGWMessage3", "481ED625-4EFF-11D1-8D79-00805FC128BA", "IGWMessage", 58, {
   56: "get_Date56(DATE* pDate)",
   57: "get_Flag57(VARIANT_BOOL* pFlag)",
   58: "put_Flag57(VARIANT_BOOL flag)",
 }),
 ("IGWAppointment", "7D2267E4-E158-11CE-87EB-00805FB4B2BE", "IGWMessage", 73, {
   56: "get_ApptFlag56(VARIANT_BOOL* pFlag)",
   57: "get_ApptFlag57(VARIANT_BOOL* pFlag)",
   60: "get_ApptFlag60(VARIANT_BOOL* pFlag)",
   61: "get_ApptDate61(DATE* pDate)",
   63: "get_ApptDate63(DATE* pDate)",
   64: "put_ApptDate63(DATE date)",
   65: "get_ApptFlag65(VARIANT_BOOL* pFlag)",
   66: "put_ApptFlag65(VARIANT_BOOL flag)",
   67: "get_ApptFlag67(VARIANT_BOOL* pFlag)",
   68: "get_ApptText68(BSTR* pText)",
   69: "put_ApptText68(VARIANT text)",
   70: "get_ApptDate70(DATE* pDate)",
   71: "put_ApptDate70(DATE date)",
   72: "ApptOperation72(VARIANT text, VARIANT flag)",
   73: "ApptOperation73(VARIANT text, VARIANT flag)",
 }),
 ("IGWAppointment3", "CC4C4F0A-F4C0-11D1-8D8F-00805FC100D4", "IGWAppointment", 93, {
   87: "put_ApptDate87(DATE date)",
   92: "get_ApptLong92(long* pValue)",
   93: "put_ApptLong92(long value)",
 }),
 ("IGWNote", "7D2268E8-E158-11CE-87EB-00805FB4B2BE", "IGWMessage", 70, {
   56: "get_NoteFlag56(VARIANT_BOOL* pFlag)",
   57: "get_NoteFlag57(VARIANT_BOOL* pFlag)",
   61: "get_NoteFlag61(VARIANT_BOOL* pFlag)",
   64: "get_NoteFlag64(VARIANT_BOOL* pFlag)",
   65: "put_NoteFlag64(VARIANT_BOOL flag)",
   66: "get_NoteFlag66(VARIANT_BOOL* pFlag)",
   67: "get_NoteDate67(DATE* pDate)",
   68: "put_NoteDate67(DATE date)",
   69: "NoteOperation69(VARIANT text, VARIANT flag)",
   70: "NoteOperation70(VARIANT text, VARIANT flag)",
 }),
 ("IGWNote3", "481ED627-4EFF-11D1-8D79-00805FC128BA", "IGWNote", 70, {}),
 ("IGWTask", "7D2266EC-E158-11CE-87EB-00805FB4B2BE", "IGWMessage", 78, {
   56: "get_TaskFlag56(VARIANT_BOOL* pFlag)",
   57: "get_TaskDate57(DATE* pDate)",
   58: "put_TaskDate57(DATE date)",
   59: "get_TaskFlag59(VARIANT_BOOL* pFlag)",
   61: "get_TaskFlag61(VARIANT_BOOL* pFlag)",
   62: "put_TaskFlag61(VARIANT_BOOL flag)",
   63: "get_TaskFlag63(VARIANT_BOOL* pFlag)",
   64: "get_TaskDate64(DATE* pDate)",
   65: "put_TaskDate64(DATE date)",
   68: "get_TaskFlag68(VARIANT_BOOL* pFlag)",
   69: "put_TaskFlag68(VARIANT_BOOL flag)",
   70: "get_TaskFlag70(VARIANT_BOOL* pFlag)",
   71: "get_TaskDate71(DATE* pDate)",
   72: "put_TaskDate71(DATE date)",
   73: "get_TaskText73(BSTR* pText)",
   74: "put_TaskText73(BSTR text)",
   75: "get_TaskLong75(long* pValue)",
   76: "put_TaskLong75(long value)",
   77: "TaskOperation77(VARIANT text, VARIANT flag)",
   78: "TaskOperation78(VARIANT text, VARIANT flag)",
 }),
 ("IGWPhoneMessage", "7D2265EA-E158-11CE-87EB-00805FB4B2BE", "IGWMessage", 55, {}),
 ("IGWPhoneMessage3", "7D2267EA-E158-11CE-87EB-00805FB4B2BE", "IGWPhoneMessage", 55, {}),
 ("IGWDocumentReference", "DD599EE0-9C2E-11CF-8C91-00805F6C4BEF", "IGWMessage", 55, {}),
 ("IGWDocumentReference3", "DD59AEE0-9C2E-11CF-8C91-00805F6C4BEF", "IGWDocumentReference", 55, {}),
 ("IGWMessages", "7D2267E2-E158-11CE-87EB-00805FB4B2BE", "IUnknown", 7, {
   4: "get_Count(long* pCount)",
   7: "Add(VARIANT className, VARIANT addNumber, VARIANT reserved, " + OBJ + ")",
 }),
 ("IGWMessages4", "7D2267F1-E158-11CE-87EB-00805FB4B2BE", "IGWMessages", 7, {}),
 ("IGWMessageList", "7D2266F0-E158-11CE-87EB-00805FB4B2BE", "IUnknown", 9, {
   4: "get_Count(long* pCount)",
   9: "Item(VARIANT index, " + OBJ + ")",
 }),
 ("IGWRecipients", "BE821CA0-1B52-11CF-A34D-00608C79BC4B", "IUnknown", 8, {
   3: "Add(VARIANT address, VARIANT addressType, VARIANT recipientType, " + OBJ + ")",
   4: "AddByType(BSTR address, VARIANT recipientType, " + OBJ + ")",
   5: "Item(VARIANT index, " + OBJ + ")",
   8: "get_Count(long* pCount)",
 }),
 ("IGWRecipient", "87A7E940-19E4-11CF-A34D-00608C79BC4B", "IUnknown", 16, {
   7: "get_Address(BSTR* pText)",
   14: "get_Long14(long* pValue)",
   16: "get_RecipientType(long* pType)",
 }),
 ("IGWTrash", "7D2265FA-E158-11CE-87EB-00805FB4B2BE", "IUnknown", 8, {
   6: "get_TrashEntries(" + OBJ + ")",
   8: "Refresh()",
 }),
 ("IGWTrashEntries", "B6540B00-F4DD-11D1-B49F-00805F36A375", "IUnknown", 9, {
   4: "get_Count(long* pCount)",
   9: "ItemByMessageID(BSTR messageId, " + OBJ + ")",
 }),
 ("IGWTrashEntry", "7D2265FC-E158-11CE-87EB-00805FB4B2BE", "IUnknown", 2, {}),
 ("IGWAllMessages", "7D2265F2-E158-11CE-87EB-00805FB4B2BE", "IUnknown", 7, {
   7: "Find(VARIANT formula, " + OBJ + ")",
 }),
 ("IGWQuery", "50E3D040-6093-11CF-AFA5-00608C79BC42", "IUnknown", 14, {
   4: "Start()",
   5: "Refresh()",
   6: "get_Completed(VARIANT_BOOL* pFlag)",
   7: "put_Expression(VARIANT expression)",
   8: "get_Expression(BSTR* pText)",
   9: "get_Locations(" + OBJ + ")",
   10: "get_Results(" + OBJ + ")",
   12: "get_Flag12(VARIANT_BOOL* pFlag)",
   14: "get_Flag14(VARIANT_BOOL* pFlag)",
 }),
 ("IGWQuery2", "14599540-FF78-11D0-B384-00805F36A375", "IGWQuery", 14, {}),
 ("IGWLocations", "A77D4020-6099-11CF-AFA5-00608C79BC42", "IUnknown", 6, {
   4: "Add(VARIANT location)",
   5: "Remove(VARIANT index)",
   6: "get_Count(long* pCount)",
 }),
 ("IGWCommand", "85DE0780-7D75-11CF-86A3-00805F9CB99C", "IUnknown", 3, {
   3: "Execute(BSTR command, BSTR* pAnswer, short* pSuccess)",
 }),
]

CLASSES = [
 ("CLSID_GWApplication", "761C9540-BAFD-11CE-B6F9-00608C84E1C4", "the application object (in-process server)"),
 ("CLSID_GWCommand", "514D4088-5AED-11CF-A6B0-00608C85AA11", "the token-command server"),
 ("CLSID_GWAddressBookControl", "95369CC3-20FE-11CF-A794-00AA002AFE9E",
  "the address-book control (ActiveX; reached through IDispatch by dispatch id)"),
]

def guid(s):
    p = s.split("-")
    d4 = p[3] + p[4]
    b = ", ".join("0x" + d4[i:i+2] for i in range(0, 16, 2))
    return "{0x%s, 0x%s, 0x%s, {%s}}" % (p[0], p[1], p[2], b)

def last_pos(name):
    if name == "IUnknown":
        return 2
    for n, _, _, last, _ in IFACES:
        if n == name:
            return last
    raise KeyError(name)

def short(name):
    return name[3:]

out = []
w = out.append
w("// GroupWise client object model: class ids, interface ids and method positions.")
w("// Generated by tools/genheader.py; edit the table there, not this file.")
w("//")
w("// Positions count the interface's table of methods from 0; IUnknown holds 0-2.")
w("// Every interface derives from IUnknown (no IDispatch methods in between), and a")
w("// newer revision derives from the revision before it, so its positions continue.")
w("// Placeholders (SlotN_<iface>) stand at positions that no caller uses; the")
w("// server answers them with E_NOTIMPL. Objects come back as IUnknown pointers")
w("// carrying one reference; the caller asks them for the interface it needs.")
w("#pragma once")
w("#include <windows.h>")
w("#include <oaidl.h>")
w("")
w("// Results. \"Not found\" is always GW_E_NOTFOUND; the others name other failures.")
w("#define GW_E_NOTFOUND     ((HRESULT)0x80040201L)  // no object of that index, name or id")
w("#define GW_E_LOGIN        ((HRESULT)0x80040202L)  // mailbox file or journal missing, unreadable or malformed")
w("#define GW_E_PASSWORD     ((HRESULT)0x80040203L)  // wrong password")
w("#define GW_E_INUSE        ((HRESULT)0x80040204L)  // mailbox opened by another process")
w("#define GW_E_STORAGE      ((HRESULT)0x80040205L)  // a change could not be made durable")
w("#define GW_E_EXISTS       ((HRESULT)0x80040206L)  // an object of that name exists")
w("#define GW_E_SYNTAX       ((HRESULT)0x80040207L)  // malformed search formula or filter expression")
w("#define GW_E_UNDEFINED    ((HRESULT)0x80040208L)  // a field without a definition in its address book")
w("")
for n, g, c in CLASSES:
    w("// %s: {%s}" % (c, g))
    w("static const CLSID %s = %s;" % (n, guid(g)))
w("")
for n, g, base, last, meths in IFACES:
    w("static const IID IID_%s = %s;  // {%s}" % (n, guid(g), g))
w("")
for n, g, base, last, meths in IFACES:
    first = last_pos(base) + 1
    w("// %s {%s}, positions %d-%d after %s" % (n, g, first, last, base) if last >= first else
      "// %s {%s}: no positions beyond %s" % (n, g, base))
    w("struct %s : public %s {" % (n, base))
    for pos in range(first, last + 1):
        if pos in meths:
            w("  /* %2d */ virtual HRESULT STDMETHODCALLTYPE %s = 0;" % (pos, meths[pos]))
        else:
            w("  /* %2d */ virtual HRESULT STDMETHODCALLTYPE Slot%d_%s() = 0;" % (pos, pos, short(n)))
    w("};")
    w("")
# Placeholder implementations for the server: one macro per interface.
w("// For implementers: the placeholders of one interface, each answering E_NOTIMPL.")
for n, g, base, last, meths in IFACES:
    first = last_pos(base) + 1
    res = [p for p in range(first, last + 1) if p not in meths]
    body = " \\\n  ".join("HRESULT STDMETHODCALLTYPE Slot%d_%s() override { return E_NOTIMPL; }" % (p, short(n)) for p in res)
    w("#define GW_PLACEHOLDERS_%s \\\n  %s" % (short(n), body if body else "/* none */"))
w("")
# Position table for checks.
w("#ifdef GW_POSITION_TABLE")
w("// (interface, method, position) of every named method, for layout checks.")
w("#define GW_POSITIONS(X) \\")
rows = []
for n, g, base, last, meths in IFACES:
    for pos in sorted(meths):
        m = re.match(r"(\w+)\(", meths[pos]).group(1)
        rows.append("  X(%s, %s, %d)" % (n, m, pos))
w(" \\\n".join(rows))
w("#endif")
w("")
here = os.path.dirname(os.path.abspath(__file__))
with open(os.path.join(here, "..", "include", "GWObjects.h"), "w") as f:
    f.write("\n".join(out))
