// Every overflow is caught deep in the recursion, which then recurses again without unwinding: three
// overflows are caught, the fourth cannot be and ends the script.
package {
  import lumio.errors.StackOverflowError;

  var caught:int = 0;

  function dive():void {
    try {
      dive();
    } catch (e:StackOverflowError) {
      caught++;
      trace("caught", caught, e.errorID);
      dive();
    }
  }

  dive();
  trace("never printed");
}
