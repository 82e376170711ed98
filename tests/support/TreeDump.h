#pragma once
// A tree control as text, to compare whole trees in one expectation.
#include <functional>
#include <string>
#include <vector>

#include "uikit/TreeCtrl.h"

namespace testing_support {

// One line per node in tree order, indented by depth: "label #icon".
inline std::vector<std::string> DumpTree(const CTreeCtrl& tree)
{
    std::vector<std::string> lines;
    std::function<void(HTREEITEM, int)> walk = [&](HTREEITEM item, int depth) {
        for (; item; item = tree.GetNextSiblingItem(item)) {
            lines.push_back(std::string(depth, ' ') + tree.GetItemText(item).toStdString() + " #" +
                            std::to_string(tree.GetItemImage(item)));
            walk(tree.GetChildItem(item), depth + 1);
        }
    };
    walk(tree.GetRootItem(), 0);
    return lines;
}

} // namespace testing_support
