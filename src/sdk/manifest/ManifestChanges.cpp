/*
 * Turns edits made on a libxml2 tree into small replacements in the manifest's own text, so that
 * markup nobody touched keeps its bytes. The constructor pairs the tree's elements and attributes
 * with their places in the text, leaves a mark in each node and remembers the attribute values.
 * The caller then edits that same tree, and rewritten() has a Writer compare marks and values with
 * what is there now. A lost mark becomes a cut, a missing mark an insertion, a different value a
 * replacement. The marks live in the tree, so it must be paired before it is edited.
 */
#include "sdk/manifest/ManifestChanges.h"

#include <libxml/tree.h>

#include <cstdint>

#include "sdk/manifest/AndroidManifestError.h"
#include "sdk/manifest/ManifestDocument.h"

namespace TovarnSDKSlim {

namespace {

using Element = ManifestText::Element;
using Splice = ManifestText::Splice;

// Raised while pairing, before any splice exists: with tree and text out of step, the marks would
// point at the wrong bytes.
[[noreturn]] void unmatched() {
    throw AndroidManifestError("the manifest's elements could not be matched to its text");
}

// A node's place in the text, kept in the node itself: index + 1, 0 for a node added since.
void* mark(size_t index) {
    // The + 1 keeps index 0 apart from the null pointer that libxml2 leaves in a new node.
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(index) + 1);
}

// Undoes mark(); a null pointer gives -1, so a negative result means the node was added after
// pairing.
long markOf(const void* p) {
    return static_cast<long>(reinterpret_cast<std::uintptr_t>(p)) - 1;
}

std::string str(const xmlChar* text) {
    // Building a std::string from a null pointer is undefined, and libxml2 uses null for an absent
    // prefix, href or encoding.
    return text ? reinterpret_cast<const char*>(text) : "";
}

// The name as it is spelled in the text, prefix included, such as "android:name"; the pairing
// compares it with the written names.
std::string qualified(const xmlNs* ns, const xmlChar* name) {
    return (ns && ns->prefix ? str(ns->prefix) + ":" : "") + str(name);
}

// Every element in document order with its depth; entity references are not entered, as the
// text holds only the reference.
template <class Visit>
void forEachElement(xmlNode* node, int depth, const Visit& visit) {
    for (; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        // The parent is visited before its children, which gives the order of the start tags in
        // the text. The pairing relies on this, as it matches elements by position.
        visit(node, depth);
        forEachElement(node->children, depth + 1, visit);
    }
}

std::vector<xmlNode*> elementsOf(xmlDoc* doc) {
    std::vector<xmlNode*> nodes;
    forEachElement(xmlDocGetRootElement(doc), 0, [&](xmlNode* n, int) { nodes.push_back(n); });
    return nodes;
}

std::vector<xmlNode*> childElements(xmlNode* node) {
    std::vector<xmlNode*> children;
    for (xmlNode* c = node->children; c; c = c->next) {
        if (c->type == XML_ELEMENT_NODE)
            children.push_back(c);
    }
    return children;
}

// How the new markup is written: as the element it is put beside.
struct Style {
    char quote = '"';
    std::string emptyClose = " />";
};

// Collects the splices for one edited tree. Offsets refer to the text as it was paired, never to a
// partly edited one, so no step has to allow for the shifts caused by another. It holds references
// to the text and the values, which must outlive it.
class Writer {
public:
    Writer(const ManifestText& text, const std::vector<std::vector<std::string>>& values)
        : text_(text), els_(text.elements()), values_(values) {
        // New empty elements with no empty neighbour to imitate close like the first empty element
        // of the file, or with " />" when the file has none.
        for (const Element& e : els_) {
            if (e.empty) {
                defaultClose_ = closeOf(e);
                break;
            }
        }
    }

    std::vector<Splice> splices(xmlDoc* doc) {
        const std::vector<xmlNode*> nodes = elementsOf(doc);
        std::vector<bool> present(els_.size());
        for (xmlNode* n : nodes) {
            if (const long i = markOf(n->_private); i >= 0)
                present[static_cast<size_t>(i)] = true;
        }
        for (size_t i = 0; i < els_.size(); ++i) {
            const Element& e = els_[i];
            // Cutting an element takes its whole content along, so a lost element inside another
            // lost one gets no cut of its own; the two ranges would overlap.
            const bool parentKept = e.parent < 0 || present[static_cast<size_t>(e.parent)];
            if (!present[i] && parentKept) {
                // The blanks before the element go with it. For a line break, four spaces and
                // <b/>, all three are cut and no empty line stays behind.
                const size_t from = e.blankBefore ? e.leadStart : e.start;
                splices_.push_back({from, e.end - from, ""});
            }
        }
        for (xmlNode* n : nodes) {
            if (const long i = markOf(n->_private); i >= 0) {
                editAttributes(n, static_cast<size_t>(i));
                addChildren(n, static_cast<size_t>(i));
            }
        }
        // The list is moved out, so a Writer serves for one call; rewritten() makes a new one each
        // time.
        return std::move(splices_);
    }

private:
    std::string_view original(size_t from, size_t to) const {
        return std::string_view(text_.text()).substr(from, to - from);
    }
    // For an empty element: its closing characters with the blanks before them, for example " />"
    // or "/>".
    std::string closeOf(const Element& e) const {
        return std::string(original(e.closeLead, e.startTagEnd));
    }
    // What goes before new markup put beside markup with the blanks [from, to) before it: a
    // line break (the file's own) and the same indentation when those start a line, the same
    // blanks otherwise.
    std::string leadLike(size_t from, size_t to) const {
        const std::string_view lead = original(from, to);
        // Just the part after the last break counts as indentation. Two breaks and four spaces
        // become one break and four spaces, so an empty line above the neighbour is not repeated.
        const size_t lastBreak = lead.find_last_of('\n');
        if (lastBreak == std::string_view::npos)
            return std::string(lead);
        return text_.lineBreak() + std::string(lead.substr(lastBreak + 1));
    }
    std::string leadLike(const Element& e) const {
        return e.blankBefore ? leadLike(e.leadStart, e.start) : std::string();
    }
    // With emptyToo the element is a sibling whose own way of closing is copied if it is empty.
    // addIntoEmpty passes false, because there the element is the parent, whose closing is about
    // to be replaced.
    Style styleOf(const Element& e, bool emptyToo) const {
        Style style;
        if (!e.attributes.empty())
            style.quote = e.attributes.front().quote;
        style.emptyClose = emptyToo && e.empty ? closeOf(e) : defaultClose_;
        return style;
    }
    std::string attributeText(xmlAttr* a, char quote) const {
        return qualified(a->ns, a->name) + "=" + text_.quoted(ManifestDocument::text(a), quote);
    }
    std::string declarationText(const xmlNs* ns, char quote) const {
        return (ns->prefix ? "xmlns:" + str(ns->prefix) : std::string("xmlns")) + "=" +
               text_.quoted(str(ns->href), quote);
    }
    // A new element and what it holds, on one line.
    std::string elementText(xmlNode* node, const Style& style) const {
        const std::string name = qualified(node->ns, node->name);
        std::string t = "<" + name;
        // Declarations are kept in nsDef, apart from the properties, and must be written too or
        // the prefixes they introduce would be unbound.
        for (const xmlNs* ns = node->nsDef; ns; ns = ns->next)
            t += " " + declarationText(ns, style.quote);
        for (xmlAttr* a = node->properties; a; a = a->next)
            t += " " + attributeText(a, style.quote);
        if (!node->children)
            return t + style.emptyClose;
        t += ">";
        for (xmlNode* c = node->children; c; c = c->next) {
            if (c->type == XML_ELEMENT_NODE) {
                t += elementText(c, style);
            } else if (c->type == XML_TEXT_NODE) {
                // Escapes markup characters, so that "a<b" goes out as "a&lt;b". The result is a
                // new buffer that has to be released with xmlFree.
                xmlChar* escaped = xmlEncodeSpecialChars(node->doc, c->content);
                t += str(escaped);
                xmlFree(escaped);
            }
        }
        return t + "</" + name + ">";
    }

    // Compares the element's present attributes with the written ones: changed values are replaced
    // where they stand, lost attributes are cut, and new declarations and attributes are inserted.
    void editAttributes(xmlNode* node, size_t i) {
        const Element& e = els_[i];
        const auto& written = e.attributes;
        std::vector<bool> kept(written.size());
        std::vector<xmlAttr*> added;
        for (xmlAttr* a = node->properties; a; a = a->next) {
            const long k = markOf(a->_private);
            if (k < 0) {
                added.push_back(a);
                continue;
            }
            const auto& w = written[static_cast<size_t>(k)];
            kept[static_cast<size_t>(k)] = true;
            // Both sides are values read from the tree, not raw text, so an untouched value
            // written with an entity such as &amp; compares equal and keeps its spelling. The
            // replaced range starts one before valueStart to take in the opening quote, as
            // quoted() supplies both quotes.
            if (const std::string value = ManifestDocument::text(a);
                value != values_[i][static_cast<size_t>(k)])
                splices_.push_back(
                    {w.valueStart - 1, w.end() - (w.valueStart - 1), text_.quoted(value, w.quote)});
        }
        for (size_t k = 0; k < written.size(); ++k) {
            // Namespace declarations are not among the node's properties and so are never marked
            // as kept; without this test each xmlns would be cut.
            if (!written[k].isNamespace() && !kept[k])
                splices_.push_back(
                    {written[k].leadStart, written[k].end() - written[k].leadStart, ""});
        }
        const char quote = written.empty() ? '"' : written.back().quote;
        // One more attribute on a line of its own where the last one stands on its own line.
        std::string separator = " ";
        if (!written.empty()) {
            const std::string lead = leadLike(written.back().leadStart, written.back().nameStart);
            if (lead.find('\n') != std::string::npos)
                separator = lead;
        }
        // New namespace declarations after the ones written, else before the first attribute.
        std::vector<std::string> declarations;
        for (const xmlNs* ns = node->nsDef; ns; ns = ns->next) {
            if (!ns->_private)
                declarations.push_back(declarationText(ns, quote));
        }
        if (!declarations.empty()) {
            // Ends as the index of the last written declaration, or as written.size() when there
            // is none, which the code below takes as "not found".
            size_t last = written.size();
            for (size_t k = 0; k < written.size(); ++k)
                last = written[k].isNamespace() ? k : last;
            std::string t;
            for (const std::string& d : declarations) {
                if (last < written.size())
                    t += separator + d;
                else if (!written.empty())
                    t += d + std::string(
                                 original(written.front().leadStart, written.front().nameStart));
                else
                    t += " " + d;
            }
            // Three places: after the last declaration, before the first attribute, or right after
            // the element name. In the second case <a x="1"> becomes <a xmlns:p="u" x="1">, the
            // blank after the new text being a copy of the one before x.
            const size_t at = last < written.size() ? written[last].end()
                              : written.empty()     ? e.nameEnd
                                                    : written.front().nameStart;
            splices_.push_back({at, 0, t});
        }
        std::string attributes;
        for (xmlAttr* a : added)
            attributes += separator + attributeText(a, quote);
        if (!attributes.empty())
            splices_.push_back({written.empty() ? e.nameEnd : written.back().end(), 0, attributes});
    }

    // Places new child elements beside the children that were there. One that follows an old child
    // goes after the nearest such child; those ahead of the first old child wait in the list until
    // that child is reached.
    void addChildren(xmlNode* node, size_t i) {
        std::vector<xmlNode*> first;  // new ones before any child that was there
        long previous = -1;
        for (xmlNode* child : childElements(node)) {
            const long k = markOf(child->_private);
            if (k >= 0) {
                const Element& next = els_[static_cast<size_t>(k)];
                std::string t;
                // Inserted at the old child's start, behind its blanks, so each new element uses
                // the blanks already there and supplies a copy for what follows it.
                for (xmlNode* c : first)
                    t += elementText(c, styleOf(next, true)) + leadLike(next);
                if (!t.empty())
                    splices_.push_back({next.start, 0, t});
                first.clear();
                previous = k;
            } else if (previous >= 0) {
                const Element& before = els_[static_cast<size_t>(previous)];
                splices_.push_back(
                    {before.end, 0, leadLike(before) + elementText(child, styleOf(before, true))});
            } else {
                first.push_back(child);
            }
        }
        // Still waiting here means that no old child is left to stand beside.
        if (!first.empty())
            addIntoEmpty(els_[i], first);
    }

    // Children for an element that had none: one level deeper than it, on lines of their own
    // when it starts its own line.
    void addIntoEmpty(const Element& e, const std::vector<xmlNode*>& children) {
        const std::string indent = text_.indentOf(e);
        std::string unit = "    ";
        // The step between the parent's indentation and this element's is taken as the file's
        // unit: with 2 and 4 spaces, new children get 6. Four spaces serve when no such step can
        // be seen.
        if (e.parent >= 0) {
            const std::string outer = text_.indentOf(els_[static_cast<size_t>(e.parent)]);
            if (indent.size() > outer.size() && indent.starts_with(outer))
                unit = indent.substr(outer.size());
        }
        const bool onLines = leadLike(e).find('\n') != std::string::npos;
        const std::string lineStart = onLines ? text_.lineBreak() + indent + unit : "";
        std::string t;
        for (xmlNode* c : children)
            t += lineStart + elementText(c, styleOf(e, false));
        if (e.empty) {
            const std::string close =
                (onLines ? text_.lineBreak() + indent : "") + "</" + e.name + ">";
            // The empty element is opened up: its closing characters, blanks included, give way to
            // ">", the children and an end tag.
            splices_.push_back({e.closeLead, e.startTagEnd - e.closeLead, ">" + t + close});
            return;
        }
        const std::string_view content = original(e.startTagEnd, e.endTagStart);
        const size_t lastBreak = content.find_last_of('\n');
        if (content.find_first_not_of(" \t\r\n") == std::string_view::npos &&
            lastBreak != std::string_view::npos) {
            // Inserting before the last break leaves that break and the indentation after it to
            // the end tag, which so stays on its own line.
            size_t at = e.startTagEnd + lastBreak;
            // Steps back over the carriage return, so the insertion does not split a "\r\n" pair.
            if (text_.lineBreak() == "\r\n" && lastBreak > 0 && content[lastBreak - 1] == '\r')
                --at;
            splices_.push_back({at, 0, onLines ? t : text_.lineBreak() + t});
        } else {
            splices_.push_back({e.endTagStart, 0, t});
        }
    }

    const ManifestText& text_;
    const std::vector<Element>& els_;
    const std::vector<std::vector<std::string>>& values_;
    std::string defaultClose_ = " />";
    std::vector<Splice> splices_;
};

}  // namespace

// Pairs tree and text by position and checks each name on the way, throwing AndroidManifestError
// at the first difference. The counts are compared first, so indexing the text's elements by node
// number stays in range.
ManifestChanges::ManifestChanges(xmlDoc* doc, std::string_view bytes)
    : text_(bytes, str(doc->encoding)) {
    const std::vector<xmlNode*> nodes = elementsOf(doc);
    const auto& els = text_.elements();
    if (nodes.size() != els.size())
        unmatched();
    values_.resize(els.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
        xmlNode* node = nodes[i];
        const auto& written = els[i].attributes;
        if (qualified(node->ns, node->name) != els[i].name)
            unmatched();
        node->_private = mark(i);
        // The number has no meaning here; any non-null mark tells editAttributes that the
        // declaration was already written.
        for (xmlNs* ns = node->nsDef; ns; ns = ns->next)
            ns->_private = mark(0);
        values_[i].resize(written.size());
        size_t k = 0;
        // The text lists declarations among the attributes while libxml2 keeps them apart, so k
        // must step over them. For xmlns:a, a:x, xmlns:b it goes from 0 to 1, matches a:x, moves
        // to 2 and ends at 3, the number written.
        auto skipDeclarations = [&] {
            while (k < written.size() && written[k].isNamespace())
                ++k;
        };
        for (xmlAttr* a = node->properties; a; a = a->next, ++k) {
            skipDeclarations();
            if (k == written.size() || qualified(a->ns, a->name) != written[k].name)
                unmatched();
            a->_private = mark(k);
            values_[i][k] = ManifestDocument::text(a);
        }
        skipDeclarations();
        // Anything left over is an attribute of the text that the tree does not have.
        if (k != written.size())
            unmatched();
    }
}

// The tree is only read and the paired text stays as it was, so the result always describes the
// difference from the first state, not from an earlier call.
std::string ManifestChanges::rewritten(xmlDoc* doc) const {
    return text_.spliced(Writer(text_, values_).splices(doc));
}

// One line per element, indented by depth, with names given by namespace URI instead of prefix.
// Attributes appear in tree order, so the same ones in another order give a different outline;
// text and comments are left out.
std::string ManifestChanges::outline(xmlDoc* doc) {
    std::string out;
    forEachElement(xmlDocGetRootElement(doc), 0, [&](xmlNode* n, int depth) {
        out += std::string(static_cast<size_t>(depth), ' ') + "{" +
               (n->ns ? str(n->ns->href) : "") + "}" + str(n->name);
        for (const xmlNs* ns = n->nsDef; ns; ns = ns->next)
            out += " xmlns:" + str(ns->prefix) + "=" + str(ns->href);
        for (xmlAttr* a = n->properties; a; a = a->next)
            out += " {" + (a->ns ? str(a->ns->href) : "") + "}" + str(a->name) + "=" +
                   ManifestDocument::text(a);
        out += "\n";
    });
    return out;
}

}  // namespace TovarnSDKSlim
