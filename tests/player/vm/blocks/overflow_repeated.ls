// Every overflow is caught deep in the recursion, which then recurses again without unwinding: up to
// three overflows are caught, the fourth cannot be and ends the script. (The trace call of a handler
// may overflow in its turn, which counts too: not every count need be printed.)
package {
  import lumio.errors.StackOverflowError;

  var caught:int = 0;

  function dive():void {
    try {
      dive();
    } catch (e:StackOverflowError) {
      caught++;
      trace("caught", caught);
      dive();
    }
  }

  dive();
  trace("never printed");
}
