// Loaded by sandbox_loads four times, each time into another application domain: the class that runs
// is the one its domain resolves, and its static count shows which loads share it. Played as the root
// movie, it counts its one instance, in the domain under the system's.
package {
  import lumio.display.MovieClip;
  import lumio.system.ApplicationDomain;

  public class domain_twin extends MovieClip {
    public static var made:int = 0;

    public function domain_twin() {
      made++;
      trace("twin made", made, "runs its domain's class",
            ApplicationDomain.currentDomain.getDefinition("domain_twin") == domain_twin, "under the system domain",
            ApplicationDomain.currentDomain.parentDomain == null);
    }
  }
}
