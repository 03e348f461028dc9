// A block that defines nothing the engine looks for: standing in for the API block, it stops start-up.
package {
  var defined:int = 0;
}
