#include "sdk/serialization/XmlTree.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>

#include "sdk/serialization/SerializationErrors.h"
#include "sdk/serialization/TextEncoding.h"
#include "sdk/serialization/XmlMarkupCheck.h"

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

// What one parse has met so far. Reached from libxml2's callbacks through ctxt->_private.
struct ParseState {
    xmlParserCtxtPtr ctxt = nullptr;
    std::string error;  // the first one
    size_t elements = 0;
    size_t textBytes = 0;  // of the text being read
    xmlSAXHandler sax{};   // libxml2's own callbacks, called after the counting
};

ParseState& stateOf(void* ctx) {
    return *static_cast<ParseState*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
}

// Stops the parser at the first error: libxml2 would go on, and on some input (a comment
// full of "--") report the same error again and again, in quadratic time.
void stopAt(ParseState& state, std::string message) {
    if (state.error.empty())
        state.error = std::move(message);
    if (state.ctxt)
        xmlStopParser(state.ctxt);
}

void onError(void* data, xmlErrorPtr error) {
    if (!data || !error || error->level < XML_ERR_ERROR)
        return;
    auto& state = *static_cast<ParseState*>(data);
    std::string message = error->message ? error->message : "malformed XML";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    message = "malformed XML (line " + std::to_string(error->line) + "): " + message;
    // Only the parser's own errors stop it: one raised without its context comes from inside
    // libxml2's input buffers (an encoding error), which stopping would free under their feet.
    // Those errors end the input anyway.
    if (error->ctxt && error->ctxt == state.ctxt)
        stopAt(state, std::move(message));
    else if (state.error.empty())
        state.error = std::move(message);
}

void silent(void*, const char*, ...) {}

// Every error of libxml2 on this thread goes to onError (or nowhere) while it lives: some,
// like encoding errors, would otherwise reach standard error whatever the parser options say.
class ErrorsToState {
public:
    explicit ErrorsToState(ParseState* state)
        : structured_(xmlStructuredError),
          structuredContext_(xmlStructuredErrorContext),
          generic_(xmlGenericError),
          genericContext_(xmlGenericErrorContext) {
        xmlSetStructuredErrorFunc(state, onError);
        xmlSetGenericErrorFunc(nullptr, silent);
    }
    ~ErrorsToState() {
        xmlSetStructuredErrorFunc(structuredContext_, structured_);
        xmlSetGenericErrorFunc(genericContext_, generic_);
    }
    ErrorsToState(const ErrorsToState&) = delete;
    ErrorsToState& operator=(const ErrorsToState&) = delete;

private:
    xmlStructuredErrorFunc structured_;
    void* structuredContext_;
    xmlGenericErrorFunc generic_;
    void* genericContext_;
};

void countElement(void* ctx, const xmlChar* name, const xmlChar* prefix, const xmlChar* uri,
                  int namespaces, const xmlChar** namespaceList, int attributes, int defaulted,
                  const xmlChar** attributeList) {
    ParseState& state = stateOf(ctx);
    state.textBytes = 0;
    if (++state.elements > XmlTree::kMaxElements) {
        return stopAt(state,
                      "XML with more than " + std::to_string(XmlTree::kMaxElements) + " elements");
    }
    state.sax.startElementNs(ctx, name, prefix, uri, namespaces, namespaceList, attributes,
                             defaulted, attributeList);
}

void endElement(void* ctx, const xmlChar* name, const xmlChar* prefix, const xmlChar* uri) {
    ParseState& state = stateOf(ctx);
    state.textBytes = 0;
    state.sax.endElementNs(ctx, name, prefix, uri);
}

bool textFits(ParseState& state, int length) {
    state.textBytes += static_cast<size_t>(std::max(length, 0));
    if (state.textBytes <= XmlTree::kMaxTextBytes)
        return true;
    stopAt(state, "XML text longer than " + std::to_string(XmlTree::kMaxTextBytes) + " bytes");
    return false;
}

void countText(void* ctx, const xmlChar* text, int length) {
    ParseState& state = stateOf(ctx);
    if (textFits(state, length))
        state.sax.characters(ctx, text, length);
}

void countBlanks(void* ctx, const xmlChar* text, int length) {
    ParseState& state = stateOf(ctx);
    if (textFits(state, length))
        state.sax.ignorableWhitespace(ctx, text, length);
}

void countCdata(void* ctx, const xmlChar* text, int length) {
    ParseState& state = stateOf(ctx);
    if (textFits(state, length))
        state.sax.cdataBlock(ctx, text, length);
}

struct ParserContext {
    explicit ParserContext(ParseState& state) : ctxt(xmlNewParserCtxt()) {
        if (!ctxt || !ctxt->sax)
            throw FormatError("XML parser could not be created");
        state.ctxt = ctxt;
        state.sax = *ctxt->sax;
        ctxt->_private = &state;
        ctxt->sax->startElementNs = countElement;
        ctxt->sax->endElementNs = endElement;
        if (state.sax.characters)
            ctxt->sax->characters = countText;
        if (state.sax.ignorableWhitespace)
            ctxt->sax->ignorableWhitespace = countBlanks;
        if (state.sax.cdataBlock)
            ctxt->sax->cdataBlock = countCdata;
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
    if (text.size() > XmlTree::kMaxTextBytes) {
        throw FormatError("text of " + std::to_string(text.size()) + " bytes is longer than the " +
                          std::to_string(XmlTree::kMaxTextBytes) + " an XML record may hold");
    }
    checkText(text);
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
    checkMarkup(bytes, encoding && std::string_view(encoding) == "UTF-16LE", kMaxAttributes);
    ParseState state;
    ParserContext context(state);
    const ErrorsToState errors(&state);
    int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    if (encoding)
        options |= XML_PARSE_IGNORE_ENC;
    XmlTree tree(xmlCtxtReadMemory(context.ctxt, reinterpret_cast<const char*>(bytes.data()),
                                   static_cast<int>(bytes.size()), nullptr, encoding, options));
    if (!state.error.empty())
        throw FormatError(state.error);
    if (!tree.doc_ || !context.ctxt->wellFormed)
        throw FormatError("malformed XML");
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
    ParseState state;
    const ErrorsToState errors(&state);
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
