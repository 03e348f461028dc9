/*
 * Builds expression nodes from the token stream by recursive descent, with the loosest-binding
 * constructs handled first. Control runs from parseExpression through the assignment, conditional,
 * binary, unary and postfix layers down to parseMemberOrCall and parsePrimary, then comes back up
 * as each layer wraps the node it received. The methods share the parser's current token, and a
 * method leaves the first token it cannot use for its caller. Problems reported through error()
 * still produce a node, whereas fail() and failExpected() do not return to the method that calls
 * them. The allowIn flag travels down the chain so that a for header can keep 'in' for itself.
 */
#include "tools/lsc/syntax/Parser.h"

namespace lsc {
namespace {

// Binding power of the binary operators, loosest first; 0 for tokens that are not binary operators.
// All of them are left-associative.
int binaryPrecedence(TokenKind kind, bool allowIn) {
    switch (kind) {
        case TokenKind::LogicalOr: return 1;
        case TokenKind::LogicalAnd: return 2;
        case TokenKind::BitOr: return 3;
        case TokenKind::BitXor: return 4;
        case TokenKind::BitAnd: return 5;
        case TokenKind::Equal:
        case TokenKind::NotEqual:
        case TokenKind::StrictEqual:
        case TokenKind::StrictNotEqual: return 6;
        case TokenKind::Less:
        case TokenKind::Greater:
        case TokenKind::LessEqual:
        case TokenKind::GreaterEqual:
        case TokenKind::Instanceof:
        case TokenKind::Is:
        case TokenKind::As: return 7;
        // With allowIn false, 'in' counts as no operator at all, so parseBinary stops in front of
        // it and parseFor finds it still unread.
        case TokenKind::In: return allowIn ? 7 : 0;
        case TokenKind::ShiftLeft:
        case TokenKind::ShiftRight:
        case TokenKind::ShiftRightUnsigned: return 8;
        case TokenKind::Plus:
        case TokenKind::Minus: return 9;
        case TokenKind::Star:
        case TokenKind::Slash:
        case TokenKind::Percent: return 10;
        default: return 0;
    }
}

bool isAssignmentOperator(TokenKind kind) {
    switch (kind) {
        case TokenKind::Assign:
        case TokenKind::PlusAssign:
        case TokenKind::MinusAssign:
        case TokenKind::StarAssign:
        case TokenKind::SlashAssign:
        case TokenKind::PercentAssign:
        case TokenKind::ShiftLeftAssign:
        case TokenKind::ShiftRightAssign:
        case TokenKind::ShiftRightUnsignedAssign:
        case TokenKind::BitAndAssign:
        case TokenKind::BitOrAssign:
        case TokenKind::BitXorAssign:
        case TokenKind::LogicalAndAssign:
        case TokenKind::LogicalOrAssign: return true;
        default: return false;
    }
}

// Plus and Minus are also binary operators; position decides. parseUnary asks this only where an
// operand must start, and parseBinary asks for a precedence only after a complete operand.
bool isPrefixOperator(TokenKind kind) {
    switch (kind) {
        case TokenKind::Delete:
        case TokenKind::Void:
        case TokenKind::Typeof:
        case TokenKind::Not:
        case TokenKind::BitNot:
        case TokenKind::Plus:
        case TokenKind::Minus:
        case TokenKind::PlusPlus:
        case TokenKind::MinusMinus: return true;
        default: return false;
    }
}

// These words act as a namespace only when '::' follows, so callers must also look at the next
// token before treating one as a qualifier.
bool isReservedNamespace(TokenKind kind) {
    return kind == TokenKind::Public || kind == TokenKind::Private || kind == TokenKind::Protected ||
           kind == TokenKind::Internal;
}

}  // namespace

// Judges the finished node by its kind, because the target has been parsed as an ordinary
// expression before the operator is seen. Parentheses leave no node, so "(a) = 1" passes as an
// Identifier, while "f() = 1" is a Call and is reported at the target's location. The caller
// carries on and builds its node either way.
void Parser::checkAssignable(const Node* target, MessageId id, std::initializer_list<std::string_view> arguments) {
    switch (target->kind) {
        case NodeKind::Identifier:
        case NodeKind::QualifiedName:
        case NodeKind::AttributeName:
        case NodeKind::Member:
        case NodeKind::Index: return;
        default: error(target->location, id, arguments);
    }
}

// Returns a lone expression unwrapped; only a comma creates a Sequence, which stays flat: "a, b,
// c" gives one node with three children. Lists that use the comma as their own separator, such as
// arguments and array elements, must call parseAssignment instead.
Node* Parser::parseExpression(bool allowIn) {
    Node* first = parseAssignment(allowIn);
    if (!at(TokenKind::Comma)) return first;
    Node* sequence = make(NodeKind::Sequence, first->location);
    sequence->children.push_back(first);
    while (accept(TokenKind::Comma)) sequence->children.push_back(parseAssignment(allowIn));
    return sequence;
}

// Parses the left side as a full conditional and only then looks for an operator. In "a + b = c"
// the target is therefore the Binary node, which checkAssignable reports. In "a ? b : c = d" the
// last operand of the conditional has already consumed "c = d", so the assignment sits inside the
// third child.
Node* Parser::parseAssignment(bool allowIn) {
    NestingGuard guard(*this);
    Node* target = parseConditional(allowIn);
    if (!isAssignmentOperator(token().kind)) return target;
    checkAssignable(target, MessageId::InvalidAssignmentTarget);
    Token op = take();
    Node* assignment = make(NodeKind::Assign, op);
    assignment->op = op.kind;
    // Right-associative: a = b = c assigns c to b, then to a.
    Node* value = parseAssignment(allowIn);
    assignment->children = {target, value};
    return assignment;
}

// Chains nest to the right, because the last operand goes back through parseAssignment: "a ? b : c
// ? d : e" becomes a ? b : (c ? d : e).
Node* Parser::parseConditional(bool allowIn) {
    Node* condition = parseBinary(1, allowIn);
    if (!at(TokenKind::Question)) return condition;
    Node* conditional = make(NodeKind::Conditional, take());
    // The middle operand allows 'in' even in a for-loop header; it is closed by the ':'.
    Node* then = parseAssignment(true);
    expect(TokenKind::Colon, "in the conditional expression");
    Node* otherwise = parseAssignment(allowIn);
    conditional->children = {condition, then, otherwise};
    return conditional;
}

// Consumes operators of at least minPrecedence and returns in front of the first looser one. For
// "1 + 2 * 3", Plus has 9, so the right side is parsed with minimum 10; Star has 10 and is taken
// there, giving 1 + (2 * 3).
Node* Parser::parseBinary(int minPrecedence, bool allowIn) {
    // Precedence climbing: recursion only goes one level per tighter operator class.
    Node* left = parseUnary();
    while (true) {
        int precedence = binaryPrecedence(token().kind, allowIn);
        if (precedence == 0 || precedence < minPrecedence) return left;
        Token op = take();
        // Asking for one level more than the current operator makes equal operators group to the
        // left. In "a - b - c" the right side needs 10, the second Minus has only 9, so the call
        // returns b and the loop then builds (a - b) - c.
        Node* right = parseBinary(precedence + 1, allowIn);
        Node* binary = make(NodeKind::Binary, op);
        binary->op = op.kind;
        binary->children = {left, right};
        left = binary;
    }
}

// Prefix operators nest by recursion, with the innermost closest to the operand. They bind tighter
// than any binary operator and looser than member access: "-a.b * c" is (-(a.b)) * c.
Node* Parser::parseUnary() {
    NestingGuard guard(*this);
    if (!isPrefixOperator(token().kind)) return parsePostfix();
    Token op = take();
    Node* unary = make(NodeKind::Unary, op);
    unary->op = op.kind;
    Node* operand = parseUnary();
    // Only the updating operators need an operand that can be written to. "++a++" is reported,
    // since its operand is a Postfix node.
    if (op.kind == TokenKind::PlusPlus || op.kind == TokenKind::MinusMinus) {
        checkAssignable(operand, MessageId::InvalidUpdateOperand, {std::string(tokenSpelling(op.kind))});
    }
    unary->children.push_back(operand);
    return unary;
}

// Takes at most one postfix operator; a second one stays unread for the caller.
Node* Parser::parsePostfix() {
    Node* operand = parseMemberOrCall(true);
    // "a\n++b" is two statements: a postfix operator must be on the operand's line.
    if ((at(TokenKind::PlusPlus) || at(TokenKind::MinusMinus)) && !token().newlineBefore) {
        Token op = take();
        checkAssignable(operand, MessageId::InvalidUpdateOperand, {std::string(tokenSpelling(op.kind))});
        Node* postfix = make(NodeKind::Postfix, op);
        postfix->op = op.kind;
        postfix->children.push_back(operand);
        return postfix;
    }
    return operand;
}

// Parses a primary or a 'new' form, then keeps wrapping it in the suffixes that follow, so the
// tree leans left: "a.b[c](d)" becomes Call(Index(Member(a, b), c), d). With allowCall false, '('
// ends the expression and is left for the enclosing 'new'.
Node* Parser::parseMemberOrCall(bool allowCall) {
    Node* expression = nullptr;
    // This test must precede the plain 'new' case, where '<' would be read as the start of an XML
    // literal by parsePrimary.
    if (at(TokenKind::New) && peek(1).kind == TokenKind::Less) {
        NestingGuard guard(*this);
        Token keyword = take();
        expression = parseVectorLiteral(keyword);
    } else if (at(TokenKind::New)) {
        // "new new A" recurses straight into this method without passing parseUnary, so the guard
        // there would not count these levels.
        NestingGuard guard(*this);
        Node* creation = make(NodeKind::New, take());
        // The constructor is a member expression without calls: "new a.b.C(1)" passes 1 to a.b.C.
        creation->children.push_back(parseMemberOrCall(false));
        // The argument list is optional. In "new new A(1)(2)" the inner creation takes (1), then
        // stops at the second '(' because calls are off, and the outer creation takes (2). Later
        // suffixes apply to the created object: "new A(1).b" reads b from it.
        if (at(TokenKind::LeftParen)) parseArguments(creation);
        expression = creation;
    } else {
        expression = parsePrimary();
    }
    while (true) {
        switch (token().kind) {
            case TokenKind::Dot: {
                Token dot = take();
                // '<' and '(' after the dot are tested before a name is expected, since
                // parseMemberName would reject both.
                if (at(TokenKind::Less)) {
                    // A type application: Vector.<T>.
                    Node* apply = make(NodeKind::TypeApply, dot);
                    advance();
                    // parseTypeParameter also has to consume the closing '>', as nothing here
                    // expects it.
                    apply->children = {expression, parseTypeParameter()};
                    expression = apply;
                    break;
                }
                if (at(TokenKind::LeftParen)) {
                    // A filter: x.(predicate).
                    Node* filter = make(NodeKind::Filter, dot);
                    advance();
                    filter->children = {expression, parseExpression()};
                    expect(TokenKind::RightParen, "to close the filter");
                    expression = filter;
                    break;
                }
                Node* member = make(NodeKind::Member, dot);
                member->children = {expression, parseMemberName(dot)};
                expression = member;
                break;
            }
            case TokenKind::DotDot: {
                Token dots = take();
                Node* descendants = make(NodeKind::Descendants, dots);
                descendants->children = {expression, parseMemberName(dots)};
                expression = descendants;
                break;
            }
            case TokenKind::LeftBracket: {
                Node* index = make(NodeKind::Index, take());
                index->children = {expression, parseExpression()};
                expect(TokenKind::RightBracket, "to close the index");
                expression = index;
                break;
            }
            case TokenKind::LeftParen: {
                if (!allowCall) return expression;
                // The '(' is only looked at for the node, not taken, because parseArguments
                // expects to consume it itself.
                Node* call = make(NodeKind::Call, token());
                call->children.push_back(expression);
                parseArguments(call);
                expression = call;
                break;
            }
            default:
                return expression;
        }
    }
}

// Yields an AttributeName, Wildcard, QualifiedName or Identifier node for the part after '.' or
// '..'. The dot token serves only to quote the right operator in the error message.
Node* Parser::parseMemberName(const Token& dot) {
    // After '.', any word is a property name, reserved or not ("a.class", "e.default").
    const Token& name = token();
    if (name.kind == TokenKind::At) return parseAttributeName();
    if (name.kind == TokenKind::Star) {
        Node* wildcard = make(NodeKind::Wildcard, take());
        if (at(TokenKind::ColonColon)) return parseQualifiedRest(wildcard);
        return wildcard;
    }
    // Without '::' the word falls through to the keyword test below and can become a plain
    // property name.
    if (isReservedNamespace(name.kind) && peek(1).kind == TokenKind::ColonColon) {
        Node* qualifier = make(NodeKind::ReservedNamespace, name);
        qualifier->text = take().text;
        return parseQualifiedRest(qualifier);
    }
    if (name.kind != TokenKind::Identifier && !isKeyword(name.kind)) {
        fail(name.location, MessageId::ExpectedPropertyName, {std::string(tokenSpelling(dot.kind)), describe(name)});
    }
    // The node is made while name still refers to the current token; take() then moves past it.
    Node* identifier = make(NodeKind::Identifier, name);
    identifier->text = take().text;
    if (at(TokenKind::ColonColon)) return parseQualifiedRest(identifier);
    return identifier;
}

// Must be called with '::' as the current token, which is skipped unchecked. Children are the
// qualifier and the name, and the Computed flag separates "ns::[expr]" from "ns::name". Only one
// '::' is consumed.
Node* Parser::parseQualifiedRest(Node* qualifier) {
    advance();
    Node* qualified = make(NodeKind::QualifiedName, qualifier->location);
    Node* name = nullptr;
    if (accept(TokenKind::LeftBracket)) {
        qualified->flags |= NodeFlag::Computed;
        name = parseExpression();
        expect(TokenKind::RightBracket, "to close the qualified name");
    } else if (at(TokenKind::Identifier) || isKeyword(token().kind)) {
        name = make(NodeKind::Identifier, token());
        name->text = take().text;
    } else if (at(TokenKind::Star)) {
        name = make(NodeKind::Wildcard, take());
    } else {
        failExpected("a name after '::'");
    }
    qualified->children = {qualifier, name};
    return qualified;
}

// Parses an operand that needs nothing to its left. Some tokens mean something else here than
// between operands: '/' starts a regular expression and '<' starts XML, because parseBinary has
// already consumed them wherever they are division or comparison.
Node* Parser::parsePrimary() {
    const Token& first = token();
    switch (first.kind) {
        case TokenKind::Identifier: {
            Node* identifier = make(NodeKind::Identifier, first);
            identifier->text = take().text;
            if (at(TokenKind::ColonColon)) return parseQualifiedRest(identifier);
            return identifier;
        }
        case TokenKind::Public:
        case TokenKind::Private:
        case TokenKind::Protected:
        case TokenKind::Internal: {
            if (peek(1).kind != TokenKind::ColonColon) break;
            Node* qualifier = make(NodeKind::ReservedNamespace, first);
            qualifier->text = take().text;
            return parseQualifiedRest(qualifier);
        }
        case TokenKind::NumberLiteral: {
            Node* number = make(NodeKind::Number, first);
            number->number = first.number;
            advance();
            return number;
        }
        case TokenKind::StringLiteral: {
            Node* string = make(NodeKind::String, first);
            string->text = take().text;
            return string;
        }
        case TokenKind::Slash:
        // SlashAssign belongs here too, since a pattern may begin with '=', as in "/=a/". The
        // rescan has to come before take(), which then delivers the whole literal.
        case TokenKind::SlashAssign: {
            // An operand that starts with '/' is a regular expression literal.
            rescanAsRegExp();
            Token literal = take();
            Node* regExp = make(NodeKind::RegExp, literal);
            regExp->text = std::move(literal.text);
            regExp->detail = std::move(literal.regExpFlags);
            return regExp;
        }
        case TokenKind::Less: return parseXmlLiteral();
        case TokenKind::At: return parseAttributeName();
        case TokenKind::Star: {
            // Only as the qualifier of a name in any namespace: *::name.
            if (peek(1).kind != TokenKind::ColonColon) break;
            Node* wildcard = make(NodeKind::Wildcard, take());
            return parseQualifiedRest(wildcard);
        }
        case TokenKind::This: return make(NodeKind::This, take());
        case TokenKind::Null: return make(NodeKind::Null, take());
        case TokenKind::True: return make(NodeKind::True, take());
        case TokenKind::False: return make(NodeKind::False, take());
        case TokenKind::Super: {
            Node* super = make(NodeKind::Super, take());
            // The following token is checked but not consumed; the suffix loop in
            // parseMemberOrCall handles it.
            if (!at(TokenKind::LeftParen) && !at(TokenKind::Dot) && !at(TokenKind::LeftBracket)) {
                failExpected("'(', '.' or '[' after 'super'");
            }
            return super;
        }
        case TokenKind::LeftParen: {
            advance();
            Node* inner = parseExpression();
            expect(TokenKind::RightParen, "to close the parenthesised expression");
            // No node records the parentheses; grouping survives only in the tree's shape, as in
            // "(a + b) * c", where the Plus node is the left child of the Star node.
            return inner;
        }
        case TokenKind::LeftBracket: return parseArrayLiteral();
        case TokenKind::LeftBrace: return parseObjectLiteral();
        case TokenKind::Function: {
            Token keyword = take();
            // The name is optional, and an anonymous function passes on an empty string.
            std::string name = at(TokenKind::Identifier) ? take().text : std::string();
            return parseFunctionRest(keyword, std::move(name), true);
        }
        default:
            break;
    }
    // Also reached by a reserved namespace word or a '*' that has no '::' after it.
    failExpected("an expression");
}

Node* Parser::parseArrayLiteral() {
    Node* array = make(NodeKind::Array, take());
    // Elements are separated by commas; a comma with nothing before it leaves a hole, and one
    // trailing comma adds nothing: [1,,2,] has three elements.
    while (!at(TokenKind::RightBracket)) {
        // A comma seen here has no element before it, as the one after an element is accepted
        // below. For [1,,2,]: 1 takes its comma, the next comma becomes a Hole, 2 takes the last
        // comma, and ']' ends the loop.
        if (at(TokenKind::Comma)) {
            array->children.push_back(make(NodeKind::Hole, take()));
            continue;
        }
        array->children.push_back(parseAssignment());
        if (!accept(TokenKind::Comma) && !at(TokenKind::RightBracket)) failExpected("',' or ']' in the array literal");
    }
    advance();
    return array;
}

// Each property becomes a Property node holding key and value, in source order; repeated keys are
// all kept. A trailing comma is allowed, but "{,}" fails because a key must come first.
Node* Parser::parseObjectLiteral() {
    Node* object = make(NodeKind::Object, take());
    while (!at(TokenKind::RightBrace)) {
        // The key node copies what it needs from the current token, so it has to be filled in
        // before advance().
        const Token& key = token();
        Node* keyNode = nullptr;
        if (key.kind == TokenKind::Identifier || isKeyword(key.kind)) {
            keyNode = make(NodeKind::Identifier, key);
            keyNode->text = key.text;
        } else if (key.kind == TokenKind::StringLiteral) {
            keyNode = make(NodeKind::String, key);
            keyNode->text = key.text;
        } else if (key.kind == TokenKind::NumberLiteral) {
            keyNode = make(NodeKind::Number, key);
            keyNode->number = key.number;
        } else {
            failExpected("a property name in the object literal");
        }
        advance();
        Node* property = make(NodeKind::Property, keyNode->location);
        expect(TokenKind::Colon, "after the property name");
        property->children = {keyNode, parseAssignment()};
        object->children.push_back(property);
        if (!accept(TokenKind::Comma) && !at(TokenKind::RightBrace)) failExpected("',' or '}' in the object literal");
    }
    advance();
    return object;
}

// Expects 'new' to be taken already and '<' to be current. The first child is the element type and
// the elements follow directly: "new <int>[1, 2]" has three children, and the Array node used for
// parsing is dropped.
Node* Parser::parseVectorLiteral(const Token& keyword) {
    Node* literal = make(NodeKind::VectorLiteral, keyword);
    advance();
    literal->children.push_back(parseTypeParameter());
    if (!at(TokenKind::LeftBracket)) failExpected("'[' to start the vector literal");
    Node* elements = parseArrayLiteral();
    for (Node* element : elements->children) {
        // A hole is reported yet stays in the list, so later elements keep their positions.
        if (element->kind == NodeKind::Hole) error(element->location, MessageId::VectorLiteralHole);
        literal->children.push_back(element);
    }
    return literal;
}

// Handles "@name", "@*", "@ns::name" and "@[expr]". Computed is set on the attribute only for the
// last form; in "@ns::[expr]" it is on the nested QualifiedName.
Node* Parser::parseAttributeName() {
    Node* attribute = make(NodeKind::AttributeName, take());
    if (accept(TokenKind::LeftBracket)) {
        attribute->flags |= NodeFlag::Computed;
        attribute->children.push_back(parseExpression());
        expect(TokenKind::RightBracket, "to close the attribute name");
        return attribute;
    }
    Node* name = nullptr;
    if (at(TokenKind::Star)) {
        name = make(NodeKind::Wildcard, take());
    } else if (at(TokenKind::Identifier) || isKeyword(token().kind)) {
        // A reserved word is a namespace only before '::'; "@public" alone is an attribute with
        // that name.
        const bool reserved = isReservedNamespace(token().kind);
        name = make(reserved && peek(1).kind == TokenKind::ColonColon ? NodeKind::ReservedNamespace
                                                                       : NodeKind::Identifier,
                    token());
        name->text = take().text;
    } else {
        failExpected("an attribute name after '@'");
    }
    if (at(TokenKind::ColonColon)) name = parseQualifiedRest(name);
    attribute->children.push_back(name);
    return attribute;
}

// Appends to the children already present, so a Call or New keeps its callee at index 0 and its
// arguments from 1. "f()" adds nothing, and "f(a,)" fails because an expression must follow the
// comma.
void Parser::parseArguments(Node* call) {
    expect(TokenKind::LeftParen, "");
    if (accept(TokenKind::RightParen)) return;
    do {
        call->children.push_back(parseAssignment());
    } while (accept(TokenKind::Comma));
    expect(TokenKind::RightParen, "to close the argument list");
}

}  // namespace lsc
