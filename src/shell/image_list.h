#pragma once

#include <QIcon>

#include <vector>

namespace lanmo::shell {

// ImageListMain16: the sixteen 16-pixel pictures of the menus; index 12 is
// the program icon.
class ImageList16 {
public:
    static constexpr int kCount = 16;
    static constexpr int kProgramIcon = 12;
    static constexpr int kAbout = 8;
    static constexpr int kExit = 9;

    ImageList16();
    QIcon icon(int index) const;
    int count() const { return static_cast<int>(icons_.size()); }

private:
    std::vector<QIcon> icons_;
};

} // namespace lanmo::shell
