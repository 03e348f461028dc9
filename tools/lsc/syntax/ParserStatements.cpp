/*
 * Parses statements, choosing the method by the first token and falling back to an expression
 * statement. Nested statements come back through parseStatement, while blocks and switch clauses
 * hand their contents to parseDirectives. The methods share jumpTargets_, a stack of the labels,
 * loops and switches around the current position, which parseJump searches to validate break and
 * continue. Targets must be pushed before the body is parsed and are removed by StackRestorer when
 * the construct ends. pendingLabels_ carries the number of labels directly in front of a statement
 * from parseLabeled to the next parseStatement call.
 */
#include "tools/lsc/syntax/Parser.h"

#include <algorithm>

namespace lsc {
namespace {

// Puts a stack back to the size it had on entry, also when a parse error unwinds through.
template <typename Stack>
class StackRestorer {
public:
    // Remembers only the size, so it must be created before the push it is meant to undo. It holds
    // a reference, and the stack has to outlive it.
    explicit StackRestorer(Stack& stack) : stack_(stack), size_(stack.size()) {}
    ~StackRestorer() { stack_.resize(size_); }
    StackRestorer(const StackRestorer&) = delete;
    StackRestorer& operator=(const StackRestorer&) = delete;

private:
    Stack& stack_;
    size_t size_;
};

}  // namespace

Node* Parser::parseStatement() {
    NestingGuard guard(*this);
    // Labels written just before this statement name it; they are loop labels if it is a loop.
    size_t labels = std::min(pendingLabels_, jumpTargets_.size());
    pendingLabels_ = 0;
    switch (token().kind) {
        case TokenKind::For:
        case TokenKind::While:
        case TokenKind::Do:
            // The labels are the topmost entries. For "a: b: while (x)" the count is 2 here, so
            // both a and b are marked and "continue a" is accepted in the body.
            for (size_t i = jumpTargets_.size() - labels; i < jumpTargets_.size(); ++i) jumpTargets_[i].loop = true;
            break;
        default:
            break;
    }
    switch (token().kind) {
        // A '{' at the start of a statement is a block; parseObjectLiteral is reached only from
        // operand position.
        case TokenKind::LeftBrace: return parseBlock();
        case TokenKind::Semicolon: {
            Node* empty = make(NodeKind::Empty, token());
            advance();
            return empty;
        }
        case TokenKind::If: return parseIf();
        case TokenKind::For: return parseFor();
        case TokenKind::While: return parseWhile();
        case TokenKind::Do: return parseDoWhile();
        case TokenKind::Switch: return parseSwitch();
        case TokenKind::Try: return parseTry();
        case TokenKind::Break: return parseJump(NodeKind::Break);
        case TokenKind::Continue: return parseJump(NodeKind::Continue);
        case TokenKind::Return: return parseReturn();
        case TokenKind::Throw: return parseThrow();
        case TokenKind::With: return parseWith();
        case TokenKind::Default:
            // Any other use of 'default' drops to the expression case, where parsePrimary rejects
            // it.
            if (peekIsWord(1, "xml") && peekIsWord(2, "namespace")) return parseDefaultXmlNamespace();
            break;
        case TokenKind::Var:
        case TokenKind::Const: {
            Node* definition = parseVarDefinition(nullptr, 0, token().location, true);
            endStatement();
            return definition;
        }
        case TokenKind::Identifier:
            if (peek(1).kind == TokenKind::Colon) {
                // Hands the count back before parseLabeled adds its own label, so that consecutive
                // labels add up rather than restart at one.
                pendingLabels_ = labels;
                return parseLabeled();
            }
            break;
        default:
            break;
    }
    Node* statement = make(NodeKind::ExprStmt, token());
    statement->children.push_back(parseExpression());
    endStatement();
    return statement;
}

Node* Parser::parseBlock() {
    Node* block = make(NodeKind::Block, token());
    expect(TokenKind::LeftBrace, "to open a block");
    parseDirectives(block, Scope::Local, ListEnd::Brace);
    expect(TokenKind::RightBrace, "to close the block");
    return block;
}

Node* Parser::parseParenthesised() {
    expect(TokenKind::LeftParen, "");
    Node* expression = parseExpression();
    expect(TokenKind::RightParen, "");
    return expression;
}

// The target is visible to the body alone. Loop headers are parsed outside this call, and the
// restorer takes its size before the push, so the entry is gone on return or on an error.
Node* Parser::parseBodyOf(JumpTarget target) {
    StackRestorer restore(jumpTargets_);
    jumpTargets_.push_back(std::move(target));
    return parseStatement();
}

// An 'else' goes to the nearest 'if', because the inner parseStatement sees it first. The third
// child is null when there is none.
Node* Parser::parseIf() {
    Node* statement = make(NodeKind::If, take());
    Node* condition = parseParenthesised();
    Node* then = parseStatement();
    Node* otherwise = accept(TokenKind::Else) ? parseStatement() : nullptr;
    statement->children = {condition, then, otherwise};
    return statement;
}

// Handles three loop forms that share a header start; which one it is becomes known only after the
// first clause. The keyword is kept so that the node can be created once the kind is settled.
Node* Parser::parseFor() {
    Token keyword = take();
    bool each = false;
    if (atWord("each")) {
        advance();
        each = true;
    }
    expect(TokenKind::LeftParen, each ? "after 'for each'" : "after 'for'");

    // The first clause is parsed without the 'in' operator, so that an 'in' after it makes a for-in loop.
    Node* init = nullptr;
    if (at(TokenKind::Var) || at(TokenKind::Const)) {
        init = parseVarDefinition(nullptr, 0, token().location, false);
    } else if (!at(TokenKind::Semicolon)) {
        init = parseExpression(false);
    }

    if (init != nullptr && accept(TokenKind::In)) {
        if (init->kind == NodeKind::VarDef) {
            // Accepts only a definition with exactly two children whose second child has a null
            // child(1). The size is tested first, so child(1) exists when it is read.
            if (init->children.size() != 2 || init->child(1)->child(1) != nullptr) {
                error(init->location, MessageId::ForInDeclaration);
            }
        } else {
            checkAssignable(init, MessageId::InvalidForInTarget);
        }
        Node* object = parseExpression();
        expect(TokenKind::RightParen, "to close the loop header");
        Node* body = parseBodyOf(JumpTarget{"", true, false});
        Node* loop = make(each ? NodeKind::ForEachIn : NodeKind::ForIn, keyword);
        loop->children = {init, object, body};
        return loop;
    }
    // From here on only the three-clause form is possible.
    if (each) failExpected("'in' in a for each loop");

    expect(TokenKind::Semicolon, "after the loop's first clause");
    // Omitted clauses become null, so the four children keep fixed positions: "for (;;) x" gives
    // null, null, null, body.
    Node* condition = at(TokenKind::Semicolon) ? nullptr : parseExpression();
    expect(TokenKind::Semicolon, "after the loop condition");
    Node* update = at(TokenKind::RightParen) ? nullptr : parseExpression();
    expect(TokenKind::RightParen, "to close the loop header");
    Node* body = parseBodyOf(JumpTarget{"", true, false});
    Node* loop = make(NodeKind::For, keyword);
    loop->children = {init, condition, update, body};
    return loop;
}

Node* Parser::parseWhile() {
    Node* loop = make(NodeKind::While, take());
    Node* condition = parseParenthesised();
    Node* body = parseBodyOf(JumpTarget{"", true, false});
    loop->children = {condition, body};
    return loop;
}

Node* Parser::parseDoWhile() {
    Node* loop = make(NodeKind::DoWhile, take());
    Node* body = parseBodyOf(JumpTarget{"", true, false});
    expect(TokenKind::While, "after the body of a do loop");
    Node* condition = parseParenthesised();
    // A semicolon is inserted after "do ... while (...)" even on the same line.
    (void)accept(TokenKind::Semicolon);
    loop->children = {body, condition};
    return loop;
}

// The first child is the tested value and the clauses follow in source order. Every clause has its
// label at index 0, null for 'default', with its body parsed after it.
Node* Parser::parseSwitch() {
    Node* statement = make(NodeKind::Switch, take());
    statement->children.push_back(parseParenthesised());
    expect(TokenKind::LeftBrace, "to open the switch body");
    StackRestorer restore(jumpTargets_);
    // Marked as a switch and not as a loop: 'break' may stop here, while 'continue' needs a loop
    // further out.
    jumpTargets_.push_back(JumpTarget{"", false, true});
    bool seenDefault = false;
    while (!at(TokenKind::RightBrace)) {
        Node* clause = make(NodeKind::Case, token());
        if (accept(TokenKind::Case)) {
            clause->children.push_back(parseExpression());
        } else if (at(TokenKind::Default)) {
            // A repeated 'default' is reported but still parsed and kept as a clause.
            if (seenDefault) error(token().location, MessageId::TwoDefaultClauses);
            seenDefault = true;
            advance();
            clause->children.push_back(nullptr);
        } else {
            failExpected("'case', 'default' or '}'");
        }
        expect(TokenKind::Colon, "after the case label");
        parseDirectives(clause, Scope::Local, ListEnd::Clause);
        statement->children.push_back(clause);
    }
    advance();
    return statement;
}

Node* Parser::parseTry() {
    Token keyword = take();
    Node* statement = make(NodeKind::Try, keyword);
    // Index 1 is reserved for the finally block and stays null without one; catch clauses start at
    // index 2. A size of 2 after the loop therefore means that no catch was found.
    statement->children = {parseBlock(), nullptr};
    while (at(TokenKind::Catch)) {
        Node* clause = make(NodeKind::Catch, take());
        expect(TokenKind::LeftParen, "after 'catch'");
        clause->text = expectIdentifier("the name of the caught value");
        Node* type = accept(TokenKind::Colon) ? parseTypeAnnotation(false) : nullptr;
        expect(TokenKind::RightParen, "after the caught value");
        clause->children = {type, parseBlock()};
        statement->children.push_back(clause);
    }
    if (accept(TokenKind::Finally)) {
        statement->children[1] = parseBlock();
    } else if (statement->children.size() == 2) {
        failExpected("'catch' or 'finally' after the try block");
    }
    return statement;
}

// Checks the jump against the enclosing targets. Unknown or unsuitable targets are reported
// without stopping the parse.
Node* Parser::parseJump(NodeKind kind) {
    Token keyword = take();
    Node* statement = make(kind, keyword);
    bool isBreak = kind == NodeKind::Break;
    // A label must be on the same line: "break\nlabel" is a break followed by a statement.
    if (at(TokenKind::Identifier) && !token().newlineBefore) {
        Token label = take();
        statement->text = label.text;
        const JumpTarget* target = nullptr;
        for (const JumpTarget& candidate : jumpTargets_) {
            // The search runs on to the end, so the innermost entry wins if a label was reported
            // as a duplicate and pushed anyway.
            if (candidate.label == label.text) target = &candidate;
        }
        if (target == nullptr) {
            error(label.location, MessageId::UndefinedLabel, {label.text});
        } else if (!isBreak && !target->loop) {
            error(label.location, MessageId::ContinueLabelNotLoop, {label.text});
        }
    } else {
        bool found = false;
        for (const JumpTarget& candidate : jumpTargets_) {
            // Unlabelled 'continue' needs a loop, 'break' a loop or a switch; a label on a plain
            // block satisfies neither.
            found = found || candidate.loop || (isBreak && candidate.isSwitch);
        }
        if (!found) {
            error(keyword.location, isBreak ? MessageId::BreakOutsideLoop : MessageId::ContinueOutsideLoop);
        }
    }
    endStatement();
    return statement;
}

Node* Parser::parseReturn() {
    Token keyword = take();
    Node* statement = make(NodeKind::Return, keyword);
    if (functionDepth_ == 0) error(keyword.location, MessageId::ReturnOutsideFunction);
    // A value must start on the same line: "return\nx" returns nothing.
    const Token& next = token();
    // "return }" and "return;" both give a null child, so the node has one child in either case.
    bool hasValue = !next.newlineBefore && next.kind != TokenKind::Semicolon &&
                    next.kind != TokenKind::RightBrace && next.kind != TokenKind::EndOfFile;
    statement->children.push_back(hasValue ? parseExpression() : nullptr);
    endStatement();
    return statement;
}

Node* Parser::parseThrow() {
    Token keyword = take();
    Node* statement = make(NodeKind::Throw, keyword);
    // Unlike 'return', 'throw' cannot go without a value, so a line break here ends parsing of the
    // statement instead of leaving the value out.
    if (token().newlineBefore) fail(token().location, MessageId::ThrowValueOnNextLine);
    statement->children.push_back(parseExpression());
    endStatement();
    return statement;
}

Node* Parser::parseWith() {
    Node* statement = make(NodeKind::With, take());
    Node* object = parseParenthesised();
    statement->children = {object, parseStatement()};
    return statement;
}

Node* Parser::parseLabeled() {
    Token label = take();
    // Skips the ':' that parseStatement has already seen.
    advance();
    for (const JumpTarget& target : jumpTargets_) {
        if (target.label == label.text) error(label.location, MessageId::LabelAlreadyDefined, {label.text});
    }
    Node* statement = make(NodeKind::Labeled, label);
    statement->text = label.text;
    StackRestorer restore(jumpTargets_);
    // Pushed as neither loop nor switch; the parseStatement call below sets the loop flag if a
    // loop follows. The push and the increment must go together, since the count selects entries
    // from the top of the stack.
    jumpTargets_.push_back(JumpTarget{label.text, false, false});
    ++pendingLabels_;
    statement->children.push_back(parseStatement());
    return statement;
}

Node* Parser::parseDefaultXmlNamespace() {
    Node* statement = make(NodeKind::DefaultXmlNamespace, take());
    // Skips the words "xml" and "namespace", both checked by parseStatement before it came here.
    advance();
    advance();
    expect(TokenKind::Assign, "after 'default xml namespace'");
    statement->children.push_back(parseAssignment());
    endStatement();
    return statement;
}

}  // namespace lsc
