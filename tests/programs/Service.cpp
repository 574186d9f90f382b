// The stand-in web service with a little content, for trying the application by hand: `make service`.

#include "tests/support/StandInService.h"

#include <iostream>

int main()
{
    tessarel::test::StandInService service (8765);

    service.addAccount ("demo@example.com", "demo", 20.0);
    service.addPack ("Tessarel", "Night Drive", 9.5);

    for (const auto* name : { "Warm Pad", "Slow Sweep", "Broken Radio" })
        service.addPreset ("Tessarel", "Core", name);

    for (const auto* name : { "Neon", "Tunnel", "Last Exit" })
        service.addPreset ("Tessarel", "Night Drive", name, {}, 4.0);

    service.addNews ("Night Drive is here", "Three presets for the small hours.");
    service.addVersion ("Tessarel", "9.34", service.getBaseUrl() + "downloads/");

    std::cout << "The stand-in service is at " << service.getBaseUrl() << "; sign in as demo@example.com with the password demo.\n"
              << "To build against it:  cmake -B build -DTESSAREL_SERVICE_URL=" << service.getBaseUrl() << " && make run\n"
              << "Press Enter to stop." << std::endl;
    std::cin.get();
}
