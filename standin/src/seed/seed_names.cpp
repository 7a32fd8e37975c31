/*
 * Holds the fixed French word lists that seed data is drawn from, and turns an index into a client
 * name and city. The lists are function-local statics, built on first call and returned by const
 * reference, so references to their elements stay valid until the program exits. clientIdentity
 * ties them together: it takes a curated entry and resolves its city, or computes a name from
 * kinds, surnames and cities by arithmetic alone. No state or randomness is involved, so an index
 * keeps its name only as long as the order and length of the lists stay the same.
 */
#include "seed/seed_names.h"

#include <numeric>

using namespace Qt::StringLiterals;

namespace zelk::standin::seednames {

// Position matters: clientIdentity takes the entry at its index as it stands, so an entry inserted
// in the middle renames the clients after it. An empty city lets the index choose one from
// cities(). A filled one must be spelled exactly as it is there, accents included, or the client
// lands in the first city.
const QList<CuratedClient> &curatedClients() {
    static const QList<CuratedClient> clients = {
        {u"Boulangerie Martin"_s, {}},
        {u"Café de la Gare"_s, {}},
        {u"Hôtel du Parc"_s, {}},
        {u"Brasserie des Halles"_s, {}},
        {u"Garage 24/7"_s, {}},
        {u"SARL Le Petit-Déjeuner"_s, {}},
        {u"L'Atelier & Co."_s, {}},
        {u"Clinique Saint-Joseph"_s, {}},
        {u"Mairie de Villeurbanne"_s, u"Villeurbanne"_s},
        {u"Lycée Jean Moulin"_s, {}},
        {u"Pharmacie du Centre"_s, {}},
        {u"Cabinet Lefèvre Avocats"_s, {}},
        {u"Imprimerie Dubois"_s, {}},
        {u"Transports Girard"_s, {}},
        {u"Menuiserie Lambert"_s, {}},
        {u"Agence Immobilière Bonnet"_s, {}},
        {u"Résidence Les Tilleuls"_s, {}},
        {u"Restaurant Le Bouchon Lyonnais"_s, u"Lyon"_s},
        {u"Crèche Les Petits Loups"_s, {}},
        {u"Fromagerie Chevalier"_s, {}},
        {u"Librairie Fontaine"_s, {}},
        {u"Salle de Sport Énergie"_s, {}},
        {u"Laboratoire Mercier"_s, {}},
        {u"Concession Auto Rousseau"_s, {}},
        {u"Cave à Vins Blanchard"_s, {}},
        {u"Expertise Comptable Garnier"_s, {}},
        {u"Hôpital Privé de la Loire"_s, u"Saint-Étienne"_s},
        {u"Camping Les Flots Bleus"_s, {}},
        {u"Banque Populaire Agence Part-Dieu"_s, u"Lyon"_s},
        {u"Opticien Faure"_s, {}},
        {u"Coworking La Ruche"_s, {}},
        {u"Brasserie Chez Paulette"_s, {}},
        {u"Hôtel Dupont"_s, {}},
        {u"Papeterie Morel"_s, {}},
        {u"Centre Médical Pasteur"_s, {}},
        {u"Mutuelle André"_s, {}},
        {u"Traiteur Lemoine"_s, {}},
        {u"Pressing Lavandière"_s, {}},
        {u"Théâtre des Célestins"_s, u"Lyon"_s},
        {u"Auto-École Perrin"_s, {}},
        {u"Boucherie Roussel"_s, {}},
        {u"Épicerie Fine Clément"_s, {}},
        {u"Studio Photo Gauthier"_s, {}},
    };
    return clients;
}

// The length of this list enters the arithmetic of clientIdentity: 30 kinds, 60 surnames and 12
// cities make 21600 names. A kind listed twice would give two indexes the same name.
const QStringList &businessKinds() {
    static const QStringList kinds = {
        u"Boulangerie"_s,   u"Brasserie"_s,  u"Café"_s,        u"Hôtel"_s,      u"Pharmacie"_s,
        u"Cabinet"_s,       u"Garage"_s,     u"Imprimerie"_s,  u"Transports"_s, u"Menuiserie"_s,
        u"Agence"_s,        u"Restaurant"_s, u"Fromagerie"_s,  u"Librairie"_s,  u"Laboratoire"_s,
        u"Clinique"_s,      u"Boucherie"_s,  u"Épicerie"_s,    u"Studio"_s,     u"Traiteur"_s,
        u"Auto-École"_s,    u"Pressing"_s,   u"Papeterie"_s,   u"Opticien"_s,   u"Fleuriste"_s,
        u"Quincaillerie"_s, u"Bijouterie"_s, u"Cordonnerie"_s, u"Coiffure"_s,   u"Entreprise"_s,
    };
    return kinds;
}

// Used for generated client names and for the people the seeder invents, so a change here alters
// both. As with the kinds, a repeated entry would produce repeated client names.
const QStringList &surnames() {
    static const QStringList names = {
        u"Martin"_s,    u"Bernard"_s,  u"Dubois"_s,   u"Thomas"_s,   u"Robert"_s,   u"Richard"_s,
        u"Petit"_s,     u"Durand"_s,   u"Leroy"_s,    u"Moreau"_s,   u"Simon"_s,    u"Laurent"_s,
        u"Lefèvre"_s,   u"Michel"_s,   u"Garcia"_s,   u"David"_s,    u"Bertrand"_s, u"Roux"_s,
        u"Vincent"_s,   u"Fournier"_s, u"Morel"_s,    u"Girard"_s,   u"André"_s,    u"Lefebvre"_s,
        u"Mercier"_s,   u"Dupont"_s,   u"Lambert"_s,  u"Bonnet"_s,   u"François"_s, u"Martinez"_s,
        u"Legrand"_s,   u"Garnier"_s,  u"Faure"_s,    u"Rousseau"_s, u"Blanc"_s,    u"Guérin"_s,
        u"Muller"_s,    u"Henry"_s,    u"Roussel"_s,  u"Nicolas"_s,  u"Perrin"_s,   u"Morin"_s,
        u"Mathieu"_s,   u"Clément"_s,  u"Gauthier"_s, u"Dumont"_s,   u"Lopez"_s,    u"Fontaine"_s,
        u"Chevalier"_s, u"Robin"_s,    u"Masson"_s,   u"Sanchez"_s,  u"Gérard"_s,   u"Nguyen"_s,
        u"Boyer"_s,     u"Denis"_s,    u"Lemaire"_s,  u"Duval"_s,    u"Joly"_s,     u"Gautier"_s,
    };
    return names;
}

const QStringList &firstNames() {
    static const QStringList names = {
        u"Marie"_s,   u"Jean"_s,     u"Sophie"_s, u"Pierre"_s,  u"Camille"_s,  u"Lucas"_s,    u"Léa"_s,
        u"Thomas"_s,  u"Chloé"_s,    u"Julien"_s, u"Manon"_s,   u"Nicolas"_s,  u"Inès"_s,     u"Antoine"_s,
        u"Élodie"_s,  u"Hugo"_s,     u"Sarah"_s,  u"Mathieu"_s, u"Claire"_s,   u"François"_s, u"Isabelle"_s,
        u"Olivier"_s, u"Nathalie"_s, u"Benoît"_s, u"Aurélie"_s, u"Stéphane"_s, u"Hélène"_s,   u"Yannick"_s,
    };
    return names;
}

const QStringList &streets() {
    static const QStringList names = {
        u"rue de la République"_s, u"avenue Jean Jaurès"_s, u"boulevard Victor Hugo"_s,
        u"place de l'Église"_s,    u"rue Pasteur"_s,        u"quai Saint-Antoine"_s,
        u"rue du Commerce"_s,      u"allée des Tilleuls"_s, u"chemin des Vignes"_s,
        u"rue Nationale"_s,        u"cours Gambetta"_s,     u"rue des Écoles"_s,
        u"avenue de la Gare"_s,    u"impasse des Lilas"_s,  u"rue Émile Zola"_s,
        u"route de Paris"_s,
    };
    return names;
}

// The first entry doubles as the fallback of cityNamed, so the list must not be empty. Coordinates
// are in degrees, with longitudes west of Greenwich negative; the seeder scatters client premises
// around them.
const QList<City> &cities() {
    static const QList<City> list = {
        {u"Lyon"_s, u"69002"_s, 45.7640, 4.8357},       {u"Villeurbanne"_s, u"69100"_s, 45.7719, 4.8902},
        {u"Paris"_s, u"75011"_s, 48.8566, 2.3522},      {u"Marseille"_s, u"13001"_s, 43.2965, 5.3698},
        {u"Bordeaux"_s, u"33000"_s, 44.8378, -0.5792},  {u"Lille"_s, u"59000"_s, 50.6292, 3.0573},
        {u"Nantes"_s, u"44000"_s, 47.2184, -1.5536},    {u"Toulouse"_s, u"31000"_s, 43.6047, 1.4442},
        {u"Strasbourg"_s, u"67000"_s, 48.5734, 7.7521}, {u"Grenoble"_s, u"38000"_s, 45.1885, 5.7245},
        {u"Annecy"_s, u"74000"_s, 45.8992, 6.1294},     {u"Saint-Étienne"_s, u"42000"_s, 45.4397, 4.3872},
    };
    return list;
}

const QStringList &genericLocations() {
    static const QStringList names = {u"Accueil"_s, u"Cafétéria"_s, u"Salle de pause"_s, u"Hall d'entrée"_s,
                                      u"Open space"_s};
    return names;
}

// The seeder steps through this list three places at a time, for at most three places per client.
// With ten names those steps never meet; with six, the first and third would coincide. It also
// reads the first two entries directly for deleted clients.
const QStringList &clientLocations() {
    static const QStringList names = {u"Comptoir"_s, u"Cuisine"_s,          u"Salle de réunion"_s,
                                      u"Étage 2"_s,  u"Réception"_s,        u"Terrasse"_s,
                                      u"Atelier"_s,  u"Bureau direction"_s, u"Salle du personnel"_s,
                                      u"Bar"_s};
    return names;
}

// serialPrefix becomes the middle part of a generated serial number, so an espresso machine gets
// one of the form ZK-ESP-123456.
const QList<MachineKind> &machineKinds() {
    static const QList<MachineKind> kinds = {
        {u"Espresso"_s, u"ESP"_s},         {u"Moulin à café"_s, u"GRN"_s},
        {u"Cafetière filtre"_s, u"FLT"_s}, {u"Machine à grains"_s, u"BTC"_s},
        {u"Fontaine à eau"_s, u"WTR"_s},   {u"Distributeur automatique"_s, u"VND"_s},
        {u"Bouilloire à thé"_s, u"TEA"_s}, {u"Refroidisseur de lait"_s, u"MLK"_s},
    };
    return kinds;
}

const QStringList &interventionTypes() {
    static const QStringList types = {
        u"Maintenance préventive"_s, u"Réparation"_s, u"Installation"_s, u"Détartrage"_s, u"Dépannage"_s,
        u"Contrôle qualité"_s};
    return types;
}

const QStringList &remarks() {
    static const QStringList texts = {
        u"Joint du groupe remplacé."_s,
        u"Détartrage effectué, prévoir un adoucisseur."_s,
        u"Le client signale un bruit au démarrage."_s,
        u"Filtre à eau changé."_s,
        u"Réglage de la mouture, extraction à 25 s."_s,
        u"Pompe à remplacer lors de la prochaine visite."_s,
        u"Machine déplacée à la demande du client."_s,
        u"RAS."_s,
    };
    return texts;
}

// The comparison is exact, with no folding of case or accents. The result refers into the static
// list, so a caller may keep the reference.
const City &cityNamed(const QString &name) {
    for (const City &city : cities()) {
        if (city.name == name)
            return city;
    }
    return cities().first();
}

// index must not be negative. Curated names are used while they last; beyond them, or when curated
// is false, the name is computed from the same index without subtracting the curated ones.
ClientIdentity clientIdentity(int index, bool curated) {
    const QList<City> &places = cities();
    if (curated && index < curatedClients().size()) {
        const CuratedClient &client = curatedClients()[index];
        // Entry 4 names no city and gets places[4 % 12], Bordeaux. Entry 8 names Villeurbanne and
        // gets it whatever its index.
        return {client.name, client.city.isEmpty() ? places[index % places.size()] : cityNamed(client.city)};
    }
    // Every combination of kind, surname and city once, in an order that
    // spreads neighbours apart: index times a stride prime to their count.
    const QStringList &kinds = businessKinds();
    const QStringList &names = surnames();
    // Widened to 64 bits before multiplying, so the count and the product with the stride below
    // are both computed in qint64.
    const qint64 combinations = qint64(kinds.size()) * names.size() * places.size();
    // The stride must share no factor with the count, or some combinations would repeat before
    // others are reached. 21600 has only the prime factors 2, 3 and 5; a list of another length
    // needs this checked again, which the assertion does in debug builds.
    constexpr qint64 Stride = 7919;
    Q_ASSERT(std::gcd(Stride, combinations) == 1);
    // Index 1 gives n = 7919. The city is 7919 / 1800 = 4, Bordeaux; the kind is 7919 % 30 = 29,
    // Entreprise; the surname is (7919 / 30) % 60 = 23, Lefebvre. The name is "Entreprise Lefebvre
    // Bordeaux".
    const qint64 n = (index * Stride) % combinations;
    // n is split like a number with mixed digits: the kind changes fastest, then the surname, then
    // the city. Since n stays below the count, the city index stays within the list.
    const City &city = places[n / (kinds.size() * names.size())];
    QString name =
        kinds[n % kinds.size()] + u" "_s + names[(n / kinds.size()) % names.size()] + u" "_s + city.name;
    // Past every combination, the same names again with a number.
    if (index >= combinations)
        name += u" "_s + QString::number(index / combinations + 1);
    // Index 0 gives "Boulangerie Martin Lyon" and index 21600 comes back to n = 0, so it gets the
    // same name followed by 2.
    return {name, city};
}

} // namespace zelk::standin::seednames
