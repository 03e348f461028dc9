// Whether a numbered behaviour fix is active for the running content: behaviour that changed between
// content versions and that script halves of the API choose between.
package lumio.utils {
  public native function isContentFixActive(fix:int):Boolean;
}
