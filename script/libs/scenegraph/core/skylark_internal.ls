// The namespace of the members framework classes call on one another across packages and that
// applications leave alone (a node's parent link, its exclusion from the batch cache).
package skylark.core {
  public namespace skylark_internal = "skylark.core:internal";
}
