// The text model: line nodes in far memory.
#include "editor/text/text_model.hpp"

#include "platform/far_memory.hpp"

LineNode* new_line_node(int16_t& status) {
    auto* node = static_cast<LineNode*>(far_alloc(sizeof(LineNode), status));
    if (node != nullptr)
        *node = LineNode{nullptr, 0, 0, nullptr, nullptr};
    return node;
}

LineNode* new_sentinel(int16_t& status) {
    LineNode* node = new_line_node(status);
    if (node != nullptr)
        node->length = -1;
    return node;
}
