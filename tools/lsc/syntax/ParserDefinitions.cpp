#include "tools/lsc/syntax/Parser.h"

namespace lsc {
namespace {

// The modifier flag an attribute word stands for, or 0 for a user namespace name.
uint32_t modifierFlag(const Token& word) {
    switch (word.kind) {
        case TokenKind::Public: return NodeFlag::Public;
        case TokenKind::Private: return NodeFlag::Private;
        case TokenKind::Protected: return NodeFlag::Protected;
        case TokenKind::Internal: return NodeFlag::Internal;
        default: break;
    }
    if (word.text == "static") return NodeFlag::Static;
    if (word.text == "final") return NodeFlag::Final;
    if (word.text == "dynamic") return NodeFlag::Dynamic;
    if (word.text == "override") return NodeFlag::Override;
    if (word.text == "native") return NodeFlag::Native;
    return 0;
}

bool isAccessKeyword(TokenKind kind) {
    return kind == TokenKind::Public || kind == TokenKind::Private || kind == TokenKind::Protected ||
           kind == TokenKind::Internal;
}

bool isDefinitionKeyword(TokenKind kind) {
    return kind == TokenKind::Var || kind == TokenKind::Const || kind == TokenKind::Function ||
           kind == TokenKind::Class || kind == TokenKind::Interface;
}

}  // namespace

// ---- Directives

bool Parser::atMetadata() {
    return at(TokenKind::LeftBracket) && peek(1).kind == TokenKind::Identifier &&
           (peek(2).kind == TokenKind::RightBracket || peek(2).kind == TokenKind::LeftParen);
}

bool Parser::atNamespaceDefinition() {
    return atWord("namespace") && peek(1).kind == TokenKind::Identifier && !peek(1).newlineBefore;
}

bool Parser::atUseNamespace() { return atWord("use") && peekIsWord(1, "namespace") && !peek(1).newlineBefore; }

bool Parser::atAttribute() {
    const Token& word = token();
    if (isAccessKeyword(word.kind)) return peek(1).kind != TokenKind::ColonColon;
    if (word.kind != TokenKind::Identifier || atNamespaceDefinition() || atUseNamespace()) return false;
    // An identifier is an attribute when a definition or another attribute follows it. Modifier words
    // may end their line; a user namespace name must share its line with what follows, so that
    // "a\nb" stays two statements.
    const Token& next = peek(1);
    if (next.newlineBefore && modifierFlag(word) == 0) return false;
    return isDefinitionKeyword(next.kind) || isAccessKeyword(next.kind) || next.kind == TokenKind::Identifier;
}

Node* Parser::parseDirective(Scope scope) {
    NestingGuard guard(*this);
    SourceLocation start = token().location;
    bool definitionScope = scope != Scope::Local;

    // Metadata, then attribute words, in front of a definition.
    Node* attributes = nullptr;
    auto attributeList = [&]() {
        if (attributes == nullptr) attributes = make(NodeKind::Attributes, start);
        return attributes;
    };
    while (definitionScope && atMetadata()) attributeList()->children.push_back(parseMetadata());
    uint32_t modifiers = 0;
    bool hasAttributes = attributes != nullptr;
    while (atAttribute()) {
        Token word = take();
        hasAttributes = true;
        uint32_t flag = modifierFlag(word);
        if (flag == 0) {
            Node* name = make(NodeKind::Identifier, word);
            name->text = word.text;
            attributeList()->children.push_back(name);
            continue;
        }
        if (modifiers & flag) {
            error(word.location, MessageId::DuplicateAttribute, {std::string(nodeFlagWord(flag))});
        } else if ((flag & NodeFlag::Access) && (modifiers & NodeFlag::Access)) {
            error(word.location, MessageId::TwoAccessAttributes);
        }
        modifiers |= flag;
    }
    if (hasAttributes && !definitionScope) {
        error(start, MessageId::MisplacedAttributes);
    }

    // What variables, constants and namespaces may carry here.
    uint32_t dataModifiers = scope == Scope::Class   ? NodeFlag::Access | NodeFlag::Static
                             : scope == Scope::Local ? 0
                                                     : NodeFlag::Public | NodeFlag::Internal;
    switch (token().kind) {
        case TokenKind::Import:
            if (hasAttributes) error(start, MessageId::ImportAttributes);
            return parseImport();
        case TokenKind::Package:
            if (scope != Scope::Program) fail(token().location, MessageId::NestedPackage);
            if (hasAttributes) error(start, MessageId::PackageAttributes);
            return parsePackage();
        case TokenKind::Class:
            return parseClass(attributes, modifiers, start, scope);
        case TokenKind::Interface:
            return parseInterface(attributes, modifiers, start, scope);
        case TokenKind::Function:
            if (hasAttributes || peek(1).kind != TokenKind::LeftParen || scope == Scope::Interface) {
                return parseFunctionDefinition(attributes, modifiers, start, scope);
            }
            break;
        case TokenKind::Var:
        case TokenKind::Const: {
            if (scope == Scope::Interface) fail(token().location, MessageId::InterfaceMemberNotMethod);
            checkModifiers(modifiers, dataModifiers, start, at(TokenKind::Const) ? "a constant" : "a variable");
            Node* definition = parseVarDefinition(attributes, modifiers, start, true);
            endStatement();
            return definition;
        }
        default:
            if (atUseNamespace() && !hasAttributes) return parseUseNamespace();
            if (atNamespaceDefinition()) {
                if (scope == Scope::Interface) fail(token().location, MessageId::InterfaceMemberNotMethod);
                checkModifiers(modifiers, dataModifiers, start, "a namespace");
                return parseNamespaceDefinition(attributes, modifiers, start);
            }
            break;
    }
    if (hasAttributes) failExpected("a definition after the attributes");
    if (scope == Scope::Interface) failExpected("a method declaration");
    return parseStatement();
}

Node* Parser::parseMetadata() {
    Token open = take();
    Node* metadata = make(NodeKind::Metadata, open);
    metadata->text = expectIdentifier("a metadata name");
    if (accept(TokenKind::LeftParen) && !accept(TokenKind::RightParen)) {
        do {
            Node* argument = make(NodeKind::MetadataArg, token());
            if (at(TokenKind::Identifier) && peek(1).kind == TokenKind::Assign) {
                argument->text = take().text;
                advance();
            }
            const Token& value = token();
            if (value.kind == TokenKind::StringLiteral || value.kind == TokenKind::Identifier || isKeyword(value.kind)) {
                argument->detail = value.text;
            } else if (value.kind == TokenKind::NumberLiteral) {
                argument->detail.assign(source_.substr(value.offset, value.end - value.offset));
            } else {
                failExpected("a metadata value");
            }
            advance();
            metadata->children.push_back(argument);
        } while (accept(TokenKind::Comma));
        expect(TokenKind::RightParen, "to close the metadata arguments");
    }
    expect(TokenKind::RightBracket, "to close the metadata");
    return metadata;
}

Node* Parser::parsePackage() {
    Token keyword = take();
    Node* package = make(NodeKind::Package, keyword);
    if (!at(TokenKind::LeftBrace)) package->text = parseDottedName("a package name", false);
    expect(TokenKind::LeftBrace, "to open the package");
    parseDirectives(package, Scope::Package, ListEnd::Brace);
    expect(TokenKind::RightBrace, "to close the package");
    return package;
}

Node* Parser::parseImport() {
    Token keyword = take();
    Node* import = make(NodeKind::Import, keyword);
    import->text = parseDottedName("a name to import", true);
    endStatement();
    return import;
}

Node* Parser::parseUseNamespace() {
    Node* use = make(NodeKind::UseNamespace, token());
    advance();
    advance();
    do {
        use->children.push_back(parseMemberOrCall(false));
    } while (accept(TokenKind::Comma));
    endStatement();
    return use;
}

std::string Parser::parseDottedName(std::string_view what, bool allowWildcard) {
    std::string name = expectIdentifier(what);
    while (at(TokenKind::Dot)) {
        // A package part may be any word ("a.internal.b"); a type application "Vector.<" is not a part.
        const Token& part = peek(1);
        if (allowWildcard && part.kind == TokenKind::Star) {
            advance();
            advance();
            return name + ".*";
        }
        if (part.kind == TokenKind::Less) break;
        advance();
        if (!at(TokenKind::Identifier) && !isKeyword(token().kind)) failExpected("a name after '.'");
        name += '.';
        name += take().text;
    }
    return name;
}

// ---- Definitions

void Parser::checkModifiers(uint32_t modifiers, uint32_t allowed, SourceLocation start, std::string_view what) {
    for (uint32_t bit = 1; bit != 0 && bit <= NodeFlag::Native; bit <<= 1) {
        if ((modifiers & bit) && !(allowed & bit)) {
            error(start, MessageId::AttributeNotAllowed, {std::string(nodeFlagWord(bit)), std::string(what)});
        }
    }
}

Node* Parser::parseClass(Node* attributes, uint32_t modifiers, SourceLocation start, Scope scope) {
    if (scope != Scope::Program && scope != Scope::Package) {
        fail(token().location, MessageId::MisplacedClass);
    }
    advance();
    checkModifiers(modifiers, NodeFlag::Public | NodeFlag::Internal | NodeFlag::Final | NodeFlag::Dynamic, start,
                   "a class");
    Node* definition = make(NodeKind::ClassDef, start);
    definition->flags = modifiers;
    definition->text = expectIdentifier("a class name");
    Node* base = accept(TokenKind::Extends) ? parseTypeName(false) : nullptr;
    Node* interfaces = accept(TokenKind::Implements) ? parseTypeList() : nullptr;
    definition->children = {attributes, base, interfaces};
    expect(TokenKind::LeftBrace, "to open the class body");
    parseDirectives(definition, Scope::Class, ListEnd::Brace);
    expect(TokenKind::RightBrace, "to close the class body");
    return definition;
}

Node* Parser::parseInterface(Node* attributes, uint32_t modifiers, SourceLocation start, Scope scope) {
    if (scope != Scope::Program && scope != Scope::Package) {
        fail(token().location, MessageId::MisplacedInterface);
    }
    advance();
    checkModifiers(modifiers, NodeFlag::Public | NodeFlag::Internal, start, "an interface");
    Node* definition = make(NodeKind::InterfaceDef, start);
    definition->flags = modifiers;
    definition->text = expectIdentifier("an interface name");
    Node* bases = accept(TokenKind::Extends) ? parseTypeList() : nullptr;
    definition->children = {attributes, bases};
    expect(TokenKind::LeftBrace, "to open the interface body");
    parseDirectives(definition, Scope::Interface, ListEnd::Brace);
    expect(TokenKind::RightBrace, "to close the interface body");
    return definition;
}

Node* Parser::parseFunctionDefinition(Node* attributes, uint32_t modifiers, SourceLocation start, Scope scope) {
    Token keyword = take();
    uint32_t accessor = 0;
    if ((atWord("get") || atWord("set")) && peek(1).kind == TokenKind::Identifier) {
        accessor = atWord("get") ? NodeFlag::Getter : NodeFlag::Setter;
        advance();
    }
    Node* definition = make(NodeKind::FunctionDef, start);
    definition->flags = modifiers | accessor;
    definition->text = expectIdentifier("a function name");
    const std::string& name = definition->text;

    if (scope == Scope::Interface) {
        if (attributes != nullptr || modifiers != 0) error(start, MessageId::InterfaceMethodAttributes);
    } else if (scope == Scope::Class) {
        checkModifiers(modifiers, NodeFlag::Access | NodeFlag::Static | NodeFlag::Final | NodeFlag::Override |
                                      NodeFlag::Native,
                       start, "a method");
    } else if (scope == Scope::Local) {
        checkModifiers(modifiers, 0, start, "a nested function");
    } else {
        checkModifiers(modifiers, NodeFlag::Public | NodeFlag::Internal | NodeFlag::Native, start, "a function");
    }

    Node* function = parseFunctionRest(keyword, name, false);
    definition->children = {attributes, function};
    bool hasBody = function->child(2) != nullptr;
    if (hasBody && scope == Scope::Interface) {
        error(start, MessageId::InterfaceMethodBody, {name});
    } else if (hasBody && (modifiers & NodeFlag::Native)) {
        error(start, MessageId::NativeFunctionBody, {name});
    } else if (!hasBody && scope != Scope::Interface && !(modifiers & NodeFlag::Native)) {
        error(start, MessageId::FunctionWithoutBody, {name});
    }
    size_t parameterCount = function->child(0)->children.size();
    if (accessor == NodeFlag::Getter && parameterCount != 0) {
        error(start, MessageId::GetterParameters, {name});
    } else if (accessor == NodeFlag::Setter && parameterCount != 1) {
        error(start, MessageId::SetterParameters, {name});
    }
    return definition;
}

Node* Parser::parseFunctionRest(const Token& start, std::string name, bool bodyRequired) {
    Node* function = make(NodeKind::Function, start);
    function->text = std::move(name);
    Node* params = parseParams();
    Node* returnType = accept(TokenKind::Colon) ? parseTypeAnnotation(true) : nullptr;
    Node* body = nullptr;
    if (at(TokenKind::LeftBrace)) {
        // A function body has its own jump targets: loops outside it are not targets inside it.
        struct BodyScope {
            Parser& parser;
            std::vector<JumpTarget> outerTargets;
            size_t outerPending;
            explicit BodyScope(Parser& p)
                : parser(p), outerTargets(std::move(p.jumpTargets_)), outerPending(p.pendingLabels_) {
                parser.jumpTargets_.clear();
                parser.pendingLabels_ = 0;
                ++parser.functionDepth_;
            }
            ~BodyScope() {
                parser.jumpTargets_ = std::move(outerTargets);
                parser.pendingLabels_ = outerPending;
                --parser.functionDepth_;
            }
            BodyScope(const BodyScope&) = delete;
            BodyScope& operator=(const BodyScope&) = delete;
        } bodyScope(*this);
        body = parseBlock();
    } else if (bodyRequired) {
        failExpected("'{' to start the function body");
    } else {
        endStatement();
    }
    function->children = {params, returnType, body};
    return function;
}

Node* Parser::parseParams() {
    Node* params = make(NodeKind::Params, token());
    expect(TokenKind::LeftParen, "to open the parameter list");
    bool seenDefault = false;
    bool seenRest = false;
    if (!at(TokenKind::RightParen)) {
        do {
            Node* param = make(NodeKind::Param, token());
            if (seenRest) error(param->location, MessageId::RestNotLast);
            if (accept(TokenKind::Ellipsis)) {
                param->flags |= NodeFlag::Rest;
                seenRest = true;
            }
            param->text = expectIdentifier("a parameter name");
            Node* type = accept(TokenKind::Colon) ? parseTypeAnnotation(false) : nullptr;
            Node* defaultValue = nullptr;
            if (at(TokenKind::Assign)) {
                if (param->has(NodeFlag::Rest)) error(token().location, MessageId::RestDefault);
                advance();
                defaultValue = parseAssignment();
                seenDefault = true;
            } else if (seenDefault && !param->has(NodeFlag::Rest)) {
                error(param->location, MessageId::ParameterDefaultMissing, {param->text});
            }
            param->children = {type, defaultValue};
            params->children.push_back(param);
        } while (accept(TokenKind::Comma));
    }
    expect(TokenKind::RightParen, "to close the parameter list");
    return params;
}

Node* Parser::parseTypeAnnotation(bool allowVoid) {
    // "x:*=1" lexes '*=' as one token: take the '*' as the type and leave the '='.
    if (at(TokenKind::StarAssign)) {
        Node* any = make(NodeKind::TypeName, token());
        any->text = "*";
        splitToken(1, TokenKind::Assign);
        return any;
    }
    return parseTypeName(allowVoid);
}

Node* Parser::parseTypeName(bool allowVoid) {
    Node* type = make(NodeKind::TypeName, token());
    if (accept(TokenKind::Star)) {
        type->text = "*";
    } else if (at(TokenKind::Void)) {
        if (!allowVoid) error(token().location, MessageId::MisplacedVoid);
        advance();
        type->text = "void";
    } else {
        type->text = parseDottedName("a type name", false);
        if (at(TokenKind::Dot) && peek(1).kind == TokenKind::Less) {
            advance();
            advance();
            type->children.push_back(parseTypeParameter());
        }
    }
    return type;
}

Node* Parser::parseTypeParameter() {
    NestingGuard guard(*this);
    Node* parameter = parseTypeName(false);
    expectTypeClose();
    return parameter;
}

void Parser::expectTypeClose() {
    // Nested applications end in '>>' or '>>>', and "Vector.<int>=" lexes '>='; the first '>'
    // closes this application and the rest stays.
    switch (token().kind) {
        case TokenKind::Greater: advance(); return;
        case TokenKind::ShiftRight: splitToken(1, TokenKind::Greater); return;
        case TokenKind::ShiftRightUnsigned: splitToken(1, TokenKind::ShiftRight); return;
        case TokenKind::GreaterEqual: splitToken(1, TokenKind::Assign); return;
        case TokenKind::ShiftRightAssign: splitToken(1, TokenKind::GreaterEqual); return;
        case TokenKind::ShiftRightUnsignedAssign: splitToken(1, TokenKind::ShiftRightAssign); return;
        default: failExpected("'>' to close the type parameter");
    }
}

Node* Parser::parseTypeList() {
    Node* list = make(NodeKind::TypeList, token());
    do {
        list->children.push_back(parseTypeName(false));
    } while (accept(TokenKind::Comma));
    return list;
}

Node* Parser::parseNamespaceDefinition(Node* attributes, uint32_t modifiers, SourceLocation start) {
    advance();
    Node* definition = make(NodeKind::NamespaceDef, start);
    definition->flags = modifiers;
    definition->text = expectIdentifier("a namespace name");
    Node* value = accept(TokenKind::Assign) ? parseAssignment() : nullptr;
    definition->children = {attributes, value};
    endStatement();
    return definition;
}

Node* Parser::parseVarDefinition(Node* attributes, uint32_t modifiers, SourceLocation start, bool allowIn) {
    bool isConst = at(TokenKind::Const);
    advance();
    Node* definition = make(NodeKind::VarDef, start);
    definition->flags = modifiers | (isConst ? NodeFlag::Const : 0);
    definition->children.push_back(attributes);
    do {
        Node* binding = make(NodeKind::Binding, token());
        binding->text = expectIdentifier("a variable name");
        Node* type = accept(TokenKind::Colon) ? parseTypeAnnotation(false) : nullptr;
        Node* value = accept(TokenKind::Assign) ? parseAssignment(allowIn) : nullptr;
        binding->children = {type, value};
        definition->children.push_back(binding);
    } while (accept(TokenKind::Comma));
    return definition;
}

}  // namespace lsc
