#pragma once

namespace korvo {

// Shows the hourglass (wait) cursor for the life of the object and restores
// the previous cursor on every exit, failures included. Nests.
class HourglassCursor
{
public:
    HourglassCursor();
    ~HourglassCursor();
    HourglassCursor(const HourglassCursor &) = delete;
    HourglassCursor &operator=(const HourglassCursor &) = delete;

private:
    bool m_active = false;
};

} // namespace korvo
