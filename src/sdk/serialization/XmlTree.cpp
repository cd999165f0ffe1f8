#include "sdk/serialization/XmlTree.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <climits>
#include <cstdio>
#include <mutex>

#include "sdk/serialization/SerializationErrors.h"
#include "sdk/serialization/TextEncoding.h"

namespace Serialization {

namespace {

void initLibxml() {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

const xmlChar* xmlText(std::string_view text) {
    return reinterpret_cast<const xmlChar*>(text.data());
}

bool isXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

void checkText(std::string_view text) {
    for (size_t pos = 0; pos < text.size();) {
        bool valid = false;
        const char32_t c = TextEncoding::nextCodePoint(text, pos, valid);
        if (!valid)
            throw FormatError("text for XML is not valid UTF-8");
        if (!isXmlChar(c)) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
            throw FormatError(std::string("text holds the character ") + code +
                              ", which XML cannot carry");
        }
    }
}

struct ParserContext {
    ParserContext() : ctxt(xmlNewParserCtxt()) {
        if (!ctxt)
            throw FormatError("XML parser could not be created");
    }
    ~ParserContext() { xmlFreeParserCtxt(ctxt); }
    ParserContext(const ParserContext&) = delete;
    ParserContext& operator=(const ParserContext&) = delete;
    xmlParserCtxtPtr ctxt;
};

}  // namespace

void XmlTree::Free::operator()(_xmlDoc* doc) const {
    xmlFreeDoc(doc);
}

XmlNode XmlNode::append(std::string_view name) const {
    const std::string owned(name);
    if (owned.empty() || xmlValidateName(xmlText(owned), 0) != 0)
        throw FormatError("not a valid XML element name: \"" + owned + "\"");
    xmlNodePtr child = xmlNewDocNode(node_->doc, nullptr, xmlText(owned), nullptr);
    if (!child || !xmlAddChild(node_, child)) {
        xmlFreeNode(child);
        throw FormatError("XML element could not be created");
    }
    return XmlNode(child);
}

void XmlNode::setText(std::string_view text) const {
    checkText(text);
    if (text.size() > static_cast<size_t>(INT_MAX))
        throw FormatError("text too long for XML");
    // Raw text; libxml2 escapes it (including CR) when the document is written.
    xmlNodeSetContent(node_, nullptr);
    xmlNodeAddContentLen(node_, xmlText(text), static_cast<int>(text.size()));
}

std::string_view XmlNode::name() const {
    return reinterpret_cast<const char*>(node_->name);
}

std::string XmlNode::text() const {
    xmlChar* content = xmlNodeGetContent(node_);
    if (!content)
        return {};
    std::string out(reinterpret_cast<const char*>(content));
    xmlFree(content);
    return out;
}

std::vector<XmlNode> XmlNode::children() const {
    std::vector<XmlNode> out;
    for (xmlNodePtr c = node_->children; c; c = c->next) {
        if (c->type == XML_ELEMENT_NODE)
            out.emplace_back(c);
    }
    return out;
}

XmlTree XmlTree::create(std::string_view rootName) {
    initLibxml();
    XmlTree tree(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
    if (!tree.doc_)
        throw FormatError("XML document could not be created");
    const std::string owned(rootName);
    if (owned.empty() || xmlValidateName(xmlText(owned), 0) != 0)
        throw FormatError("not a valid XML element name: \"" + owned + "\"");
    xmlNodePtr root = xmlNewDocNode(tree.doc_.get(), nullptr, xmlText(owned), nullptr);
    if (!root)
        throw FormatError("XML element could not be created");
    xmlDocSetRootElement(tree.doc_.get(), root);
    return tree;
}

XmlTree XmlTree::parse(std::span<const std::uint8_t> bytes, const char* encoding) {
    initLibxml();
    if (bytes.size() > kMaxInputBytes)
        throw FormatError("XML input of " + std::to_string(bytes.size()) + " bytes is too large");
    ParserContext context;
    int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    if (encoding)
        options |= XML_PARSE_IGNORE_ENC;
    XmlTree tree(xmlCtxtReadMemory(context.ctxt, reinterpret_cast<const char*>(bytes.data()),
                                   static_cast<int>(bytes.size()), nullptr, encoding, options));
    if (!tree.doc_ || !context.ctxt->wellFormed) {
        const xmlError* error = xmlCtxtGetLastError(context.ctxt);
        std::string message = "malformed XML";
        if (error && error->message) {
            message += " (line " + std::to_string(error->line) + "): " + error->message;
            while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
                message.pop_back();
        }
        throw FormatError(message);
    }
    if (tree.doc_->intSubset || tree.doc_->extSubset)
        throw FormatError("XML with a document type declaration is refused");
    if (!xmlDocGetRootElement(tree.doc_.get()))
        throw FormatError("XML has no root element");
    return tree;
}

XmlNode XmlTree::root() const {
    return XmlNode(xmlDocGetRootElement(doc_.get()));
}

std::string XmlTree::toUtf8(bool indent) const {
    xmlBufferPtr buffer = xmlBufferCreate();
    if (!buffer)
        throw FormatError("XML buffer could not be created");
    int options = XML_SAVE_NO_DECL;
    if (indent)
        options |= XML_SAVE_FORMAT;
    xmlSaveCtxtPtr save = xmlSaveToBuffer(buffer, "UTF-8", options);
    if (!save) {
        xmlBufferFree(buffer);
        throw FormatError("XML writer could not be created");
    }
    const long written = xmlSaveDoc(save, doc_.get());
    xmlSaveClose(save);
    std::string out;
    if (written >= 0)
        out.assign(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                   static_cast<size_t>(xmlBufferLength(buffer)));
    xmlBufferFree(buffer);
    if (written < 0)
        throw FormatError("XML could not be written");
    if (!indent) {
        while (!out.empty() && out.back() == '\n')
            out.pop_back();
    }
    return out;
}

}  // namespace Serialization
