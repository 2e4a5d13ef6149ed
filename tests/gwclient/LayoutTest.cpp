// Every named method of the object model sits at its fixed position.
#define GW_POSITION_TABLE
#include "GWObjects.h"
#include <gtest/gtest.h>
#include <cstring>
#include <cstddef>

namespace {

// A pointer to a virtual member function holds 1 + the byte offset of its table entry.
template <class T, class M>
long SlotOf(M T::*member)
{
    std::ptrdiff_t raw[2] = {};
    static_assert(sizeof(member) <= sizeof(raw), "member pointer size");
    std::memcpy(raw, &member, sizeof(member));
    return static_cast<long>((raw[0] - 1) / static_cast<std::ptrdiff_t>(sizeof(void*)));
}

struct Row { const char* iface; const char* method; long actual; long expected; };

#define GW_ROW(I, M, P) {#I, #M, SlotOf(&I::M), P},
const Row kRows[] = { GW_POSITIONS(GW_ROW) };

TEST(GWObjectsLayout, EveryMethodAtItsPosition)
{
    for (const Row& r : kRows)
        EXPECT_EQ(r.expected, r.actual) << r.iface << "::" << r.method;
}

TEST(GWObjectsLayout, NewerRevisionsContinueTheOlderPositions)
{
    EXPECT_EQ(56, SlotOf(&IGWMessage3::get_Date56));
    EXPECT_EQ(21, SlotOf(&IGWAppointment3::get_MessageID));
    EXPECT_EQ(18, SlotOf(&IGWAddressBookEntry3::get_ChangeCount));
    EXPECT_EQ(36, SlotOf(&IGWAccount4::Refresh));
    EXPECT_EQ(3, SlotOf(&IGWCommand::Execute));
}

} // namespace
