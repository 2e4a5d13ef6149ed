#pragma once
// Interface strings of the address-book road and of the GroupWise update pass.
#define IDS_ROAD_DELETE_PDA_QUESTION 3045
#define IDS_ROAD_REMOVE_ADDRESSES_QUESTION 3149
#define IDS_ROAD_REMOVE_ALL_QUESTION 3150
#define IDS_ENGINE_UPDATING 3051
