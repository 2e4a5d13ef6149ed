#pragma once
// Interface strings of the address-book engine.
#define IDS_ENGINE_NO_FIELD_DEFINITION 1224
#define IDS_ENGINE_CATEGORY_EXISTS 1488
#define IDS_ENGINE_CATEGORY_NO_SLOT 1489
