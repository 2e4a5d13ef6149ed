#pragma once
// GroupWise message classes, item kinds and the item types of the handheld's own record
// types, which live in GroupWise as notes of custom classes.

#define GW_CLASS_NOTE_PREFIX "GW.MESSAGE.NOTE."
#define GW_CLASS_CONTACT "TALQO.CONTACT"
#define GW_CLASS_COMPANY "TALQO.COMPANY"
#define GW_CLASS_GROUP "TALQO.GROUP"
#define GW_CLASS_REMINDER "TALQO.REMINDER"
#define GW_CLASS_PROJECT "TALQO.PROJECT"
#define GW_CLASS_TASK "TALQO.TASK"

#define GW_CLASS_APPOINTMENT "GW.MESSAGE.APPOINTMENT"
#define GW_CLASS_NOTE "GW.MESSAGE.NOTE"
#define GW_CLASS_TASK_ITEM "GW.MESSAGE.TASK"
#define GW_CLASS_PHONE "GW.MESSAGE.PHONE"
#define GW_CLASS_DOCUMENT_REFERENCE "GW.MESSAGE.DOCUMENTREFERENCE"
#define GW_CLASS_MAIL "GW.MESSAGE.MAIL"

enum EGWItemKind
{
    eItemKindAppointment = 1,
    eItemKindDocumentReference = 2,
    eItemKindMail = 3,
    eItemKindNote = 4,
    eItemKindPhone = 5,
    eItemKindTask = 6,
};

enum EGWItemType
{
    eItemTypeNone = 0,
    eItemTypeContact = 100,
    eItemTypeCompany = 101,
    eItemTypeGroup = 102,
    eItemTypeProject = 120,
    eItemTypeTask = 121,
};
