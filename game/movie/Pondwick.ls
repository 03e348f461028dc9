// The game's movie links the game's block, which holds its document class and the classes of its
// embedded symbols; the movie's own block adds nothing to it.
package {
}
